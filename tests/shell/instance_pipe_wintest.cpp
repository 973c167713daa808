#include "shell/instance_pipe_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "shell/instance_pipe.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "ui/window_classes_win32.h"

namespace {

using namespace std::string_literals;

bool waitForPipe(DWORD timeoutMs) {
    return driver::waitForPipe(driver::instancePipeName(), timeoutMs);
}

::testing::AssertionResult exitFlagSetWithin(DWORD timeoutMs) {
    return waits::waitUntil([] { return exitOnNextEvent.load(); }, timeoutMs,
                            "the listener to set the exit flag");
}

// Each test runs in a process of its own; the listener thread ends with it.
void startListener() {
    exitOnNextEvent = false;
    std::thread(PipeListener).detach();
    ASSERT_TRUE(waitForPipe(5000));
}

TEST(InstancePipeWin32, ShowConfigOpensTheConfigurationWindowOnceTheInstallationIsKnown) {
    registerClassesAndCreateTrayWindow(GetModuleHandleA(nullptr), nullptr);
    foundDefaultInstallationType = true;
    startListener();
    ASSERT_TRUE(driver::sendToPipe(driver::instancePipeName(), "ShowConfig\0"s));
    HWND config = driver::waitForWindow(CONFIG_WINDOW_CLASS, 5000);
    EXPECT_NE(config, nullptr);
    EXPECT_NE(Corvane::Instance()->pipeListenerThreadId.load(), 0u);
    // Close it, so that the configuration thread's future does not hold up this test's exit.
    PostMessageA(config, WM_CLOSE, 0, 0);
    EXPECT_TRUE(driver::waitForNoWindow(CONFIG_WINDOW_CLASS, 5000));
}

TEST(InstancePipeWin32, ExitNowSetsTheFlagAndWakesTheMainThread) {
    Corvane::Instance()->mainThreadId = GetCurrentThreadId();
    MSG queue;
    PeekMessageA(&queue, nullptr, 0, 0, PM_NOREMOVE);  // this thread now has a queue
    startListener();
    ASSERT_TRUE(driver::sendToPipe(driver::instancePipeName(), "ExitNow\0"s));
    ASSERT_TRUE(exitFlagSetWithin(5000));
    // The listener wakes the main loop instead of leaving it blocked until another message.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_POSTMESSAGE), WAIT_OBJECT_0);
    EXPECT_TRUE(waits::nothingWithin(
        500, [] { return WaitNamedPipeW(driver::instancePipeName().c_str(), 50) != FALSE; },
        "the listener serving again after ExitNow"));
}

TEST(InstancePipeWin32, AClientThatLeavesBeforeTheListenerWaitsDoesNotEndIt) {
    startListener();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(waitForPipe(5000));
        HANDLE client =
            CreateFileW(driver::instancePipeName().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(client, INVALID_HANDLE_VALUE);
        CloseHandle(client);
    }
    ASSERT_TRUE(waitForPipe(5000));
    ASSERT_TRUE(driver::sendToPipe(driver::instancePipeName(), "ExitNow\0"s));
    EXPECT_TRUE(exitFlagSetWithin(5000));
}

// A client that connects and writes nothing is let go after its time limit, so "ExitNow" gets
// in while the silent client still holds its end (it lets go only at the end of the test).
TEST(InstancePipeWin32, ASilentClientDoesNotHoldThePipe) {
    startListener();
    HANDLE silent = CreateFileW(driver::instancePipeName().c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(silent, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(waitForPipe(4000)) << "the silent client still holds the pipe";
    // The listener, not the client, ended the connection.
    DWORD waiting = 0;
    EXPECT_FALSE(PeekNamedPipe(silent, nullptr, 0, nullptr, &waiting, nullptr));
    EXPECT_TRUE(driver::sendToPipe(driver::instancePipeName(), "ExitNow\0"s));
    EXPECT_TRUE(exitFlagSetWithin(5000));
    CloseHandle(silent);
}

TEST(InstancePipeWin32, ANameAlreadyMadeByAnotherProcessIsLeftToIt) {
    HANDLE squatter = CreateNamedPipeW(driver::instancePipeName().c_str(), PIPE_ACCESS_DUPLEX,
                                       PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 4096,
                                       4096, 0, nullptr);
    ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
    std::thread listener(PipeListener);
    listener.join();  // it gives up at once instead of serving beside the squatter
    DWORD instances = 0;
    ASSERT_TRUE(
        GetNamedPipeHandleStateW(squatter, nullptr, &instances, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(instances, 1u);
    // Shutdown's wake-up talks to no one else's pipe: the squatter's one instance stays free.
    wakeInstancePipeListener();
    EXPECT_TRUE(driver::sendToPipe(driver::instancePipeName(), "probe"s));
    CloseHandle(squatter);
}

}  // namespace
