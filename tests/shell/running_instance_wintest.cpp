/*
 * Checks that prepareRunningInstance copies the gate's SID and service mode and the show command
 * into the program singleton, and records the calling thread as the main thread before Init, so a
 * message posted from another thread reaches this one. Those fields are cleared at the end because
 * the singleton outlives the test.
 */
#include "shell/running_instance_win32.h"

#include <gtest/gtest.h>

#include <thread>

#include "state/corvane.h"

namespace {

TEST(RunningInstance, MainThreadIsKnownBeforeInitSoEarlyRequestsArrive) {
    GateResult gate;
    gate.becomeInstance = true;
    gate.privilegeLevel = "elevated";
    gate.userSid = L"S-1-5-21-0-0-0-1000";
    gate.serviceMode = true;
    prepareRunningInstance(gate, GetModuleHandleW(nullptr), SW_SHOWNORMAL);

    Corvane* program = Corvane::Instance();
    EXPECT_EQ(program->mainThreadId, GetCurrentThreadId());
    EXPECT_EQ(program->userSid, gate.userSid);
    EXPECT_TRUE(program->serviceMode);
    EXPECT_FALSE(program->portableMode);
    EXPECT_EQ(program->showCommand, SW_SHOWNORMAL);

    // Another thread posts a request while Init would be running; it reaches this thread.
    MSG probe;
    PeekMessageW(&probe, nullptr, 0, 0, PM_NOREMOVE);  // make sure this thread has a queue
    std::thread([program] {
        EXPECT_TRUE(PostThreadMessageW(program->mainThreadId, WM_APP, 1, 2));
    }).join();
    MSG request{};
    EXPECT_TRUE(PeekMessageW(&request, nullptr, WM_APP, WM_APP, PM_REMOVE));
    EXPECT_EQ(request.wParam, 1u);

    program->userSid.clear();
    program->serviceMode = false;
    program->mainThreadId = 0;
}

}  // namespace
