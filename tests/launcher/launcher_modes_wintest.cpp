// The launcher's command-line modes outside the service manager: the version box, the
// service-only box and their exit codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"
#include "tests/launcher/launcher_wine_helpers.h"

namespace {

using namespace launcher_e2e;

// EnumChildWindows callback: appends each child window's text, cut to 511 characters, to the
// vector passed through the LPARAM, and returns TRUE so the enumeration goes on through every
// child.
BOOL CALLBACK collectText(HWND child, LPARAM texts) {
    char text[512] = {};
    GetWindowTextA(child, text, sizeof(text));
    reinterpret_cast<std::vector<std::string>*>(texts)->push_back(text);
    return TRUE;
}

// Polls every 50 ms for a dialog-class ("#32770") window whose title matches exactly, and returns
// nullptr if none appeared within the time limit.
HWND waitForBox(const char* title, DWORD timeoutMs) {
    HWND box = nullptr;
    waits::pollUntil([&] { return (box = FindWindowA("#32770", title)) != nullptr; }, timeoutMs,
                     waits::sleepFor, 50);
    return box;
}

// The outcome of one runWithBox call. exitCode starts at 99 so that a run whose exit code was
// never read cannot pass as 0 or 1.
struct BoxRun {
    std::vector<std::string> texts;
    bool boxFound = false;
    bool ended = false;
    DWORD exitCode = 99;
};

// Starts the launcher, reads the box with the title, presses OK and waits for the exit.
BoxRun runWithBox(const std::wstring& arguments, const char* title) {
    // Started by the box instead, Wine's desktop process would keep the errors file open.
    ensureShellRuns(10000);
    const LauncherFolder folder = prepareLauncherFolder(L"launcher_modes");
    BoxRun run;
    HANDLE launcher = startLauncher(folder, arguments);
    // If the launcher did not start, the run comes back with boxFound false, so the test's first
    // assertion fails.
    if (launcher == nullptr) {
        return run;
    }
    HWND box = waitForBox(title, 10000);
    run.boxFound = box != nullptr;
    if (box != nullptr) {
        EnumChildWindows(box, collectText, reinterpret_cast<LPARAM>(&run.texts));
        // Posting IDOK closes the box as if OK were pressed, which lets the launcher go on to
        // exit.
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
    // The exit code is read even after a timed-out wait. A still-running process then reports
    // STILL_ACTIVE, so both the ended and the exitCode checks fail.
    run.ended = WaitForSingleObject(launcher, 10000) == WAIT_OBJECT_0;
    GetExitCodeProcess(launcher, &run.exitCode);
    CloseHandle(launcher);
    removeLauncherFolder(folder);
    return run;
}

// Compares whole strings, not substrings, so a child's text must equal the expected text exactly.
bool contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts) {
        if (t == text) {
            return true;
        }
    }
    return false;
}

TEST(LauncherModes, VersionShowsTheVersionBoxAndExitsWithZero) {
    const BoxRun run = runWithBox(L"/xversiony testmode", "Corvane Launcher");
    ASSERT_TRUE(run.boxFound);
    EXPECT_TRUE(contains(run.texts, "Corvane Launcher - Version 1.01"));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 0u);
}

TEST(LauncherModes, NoSwitchShowsTheServiceOnlyBoxAndExitsWithOne) {
    // "Version" carries no switch, so the launcher does not find its version option and shows the
    // service-only box instead.
    const BoxRun run = runWithBox(L"Version", "Corvane Launcher - Error");
    ASSERT_TRUE(run.boxFound);
    EXPECT_TRUE(contains(run.texts,
                         "This executable is designed to run as a service. If you are having "
                         "difficulty, please reinstall Corvane or contact support."));
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitCode, 1u);
}

}  // namespace
