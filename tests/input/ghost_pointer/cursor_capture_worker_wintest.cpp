// The ghost pointers' capture worker is one of the program's threads: it starts with the first
// capture asked for, and the shutdown ends it.
#include "input/ghost_pointer/cursor_capture_worker_win32.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "input/ghost_pointer/ghost_pointers.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/state/program_state.h"

namespace {

DWORD workerId() {
    return Corvane::Instance()->cursorCaptureThreadId.load();
}

TEST(CursorCaptureWorker, StartsWithTheFirstRequestAndEndsWhenStopped) {
    resetProgramState();
    ASSERT_EQ(workerId(), 0u);
    ASSERT_EQ(cursorCaptureWorkersStarted(), 0);
    requestCursorCapture(0);
    ASSERT_TRUE(waits::waitUntil([] { return workerId() != 0; }, 5000, "the capture worker",
                                 driver::pumpMessages));
    HANDLE worker = OpenThread(SYNCHRONIZE, FALSE, workerId());
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(WaitForSingleObject(worker, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    stopCursorCaptureWorker();
    EXPECT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);
    CloseHandle(worker);
    EXPECT_EQ(workerId(), 0u);
    EXPECT_EQ(cursorCaptureWorkersStarted(), 1);
    // Asked after the shutdown: no worker comes back. A worker sets its id itself, later and
    // perhaps only briefly, so the count taken as a worker is started is what shows it.
    requestCursorCapture(0);
    EXPECT_EQ(cursorCaptureWorkersStarted(), 1);
    EXPECT_EQ(workerId(), 0u);
}

}  // namespace
