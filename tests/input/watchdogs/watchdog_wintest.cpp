// A low-level mouse hook that stops seeing input while raw input goes on is noticed by the
// watchdog and installed again. The test starves Corvane's hook with a hook of its own,
// installed after it, that swallows every event: the system never hands them on to Corvane's
// hook, while the raw input of the same events still reaches the mouse listener window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "state/corvane.h"
#include "state/globals.h"
#include "state/logfile.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/driver/mouse_hook_thread.h"
#include "tests/input/main_thread_requests_win32.h"
#include "tests/input/raw_input/listener_fixtures_win32.h"

namespace {

const char* const MOUSE_HOOK_FAILURE_LINE =
    "[warning] LL mouse hook failure? Reset hooks and listeners.";

LRESULT CALLBACK SwallowingHook(int code, WPARAM message, LPARAM data) {
    return code == HC_ACTION ? 1 : CallNextHookEx(nullptr, code, message, data);
}

std::wstring logPath() {
    return driver::productFolder() + L"\\logfile.txt";
}

TEST(WatchdogReset, AMouseHookThatNoLongerSeesInputIsNoticedAndInstalledAgain) {
    initialiseArrays();
    wintest::registerInputWindowClasses();
    Corvane* program = Corvane::Instance();
    program->mainThreadId = GetCurrentThreadId();
    const bool folderExisted = driver::fileExists(driver::productFolder());
    CreateDirectoryW(driver::productFolder().c_str(), nullptr);
    const bool logExisted = driver::fileExists(logPath());
    const std::string logBefore = driver::readFile(logPath());
    refreshLogFolder();
    enableLogging = true;
    programPaused = false;
    multiMouseEnabled = true;
    mouseCount = 2;  // the raw side counts only with two or more mice
    lastAttemptedHookAndRawInputInstall = 0;
    rawInputListenerSetup();
    ASSERT_TRUE(waits::waitUntil([program] { return program->mouseHookHandle.load(); }, 5000,
                                 "the mouse hook to be installed"));
    const HHOOK starved = program->mouseHookHandle;

    bool reinstalled = false;
    {
        const driver::MouseHookThread starving(SwallowingHook);
        const POINT at = driver::cursorPosition();
        for (int i = 0; i < 60 && !reinstalled; ++i) {
            driver::injectMouseMove(at.x + (i % 2), at.y);
            wintest::serveMainThreadMessages(20);
            const HHOOK now = program->mouseHookHandle;
            reinstalled = now != nullptr && now != starved;
        }
        for (int i = 0; i < 100 && !reinstalled; ++i) {
            wintest::serveMainThreadMessages(20);
            const HHOOK now = program->mouseHookHandle;
            reinstalled = now != nullptr && now != starved;
        }
    }
    flushLogfile();
    const std::string log = driver::readFile(logPath());
    if (logExisted) {
        driver::writeFile(logPath(), logBefore);
    } else {
        DeleteFileW(logPath().c_str());
    }
    if (!folderExisted) {
        RemoveDirectoryW(driver::productFolder().c_str());
    }
    EXPECT_TRUE(reinstalled);
    EXPECT_NE(log.find(MOUSE_HOOK_FAILURE_LINE, logBefore.size()), std::string::npos) << log;
    EXPECT_GT(lastAttemptedHookAndRawInputInstall, 0);
}

}  // namespace
