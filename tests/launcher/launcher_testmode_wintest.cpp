// The launcher in test mode, driven over its pipe, with the stand-in main program beside it.
#include <gtest/gtest.h>

#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/launcher/launcher_wine_helpers.h"

namespace {

using namespace launcher_e2e;

// The length 6 includes the literal's terminating NUL, so six bytes go over the pipe.
const std::string HELLO("Hello", 6);  // no command: only waits out the server's pause

// The appended '\0' is a real byte of the std::string, so commands go over the pipe
// NUL-terminated.
std::string withNul(const std::string& text) {
    return text + '\0';
}

class LauncherInTestMode : public testing::Test {
  protected:
    void SetUp() override {
        folder = prepareLauncherFolder(L"launcher_testmode");
        launcher = startLauncher(folder, L"testmode");
        ASSERT_NE(launcher, nullptr);
        ASSERT_TRUE(writeLauncherPipeWhenFree(HELLO, 10000)) << "the launcher pipe never came up";
    }
    void TearDown() override {
        if (launcher != nullptr) {
            CloseHandle(launcher);
        }
        removeLauncherFolder(folder);
    }
    // A timeout of 0 only checks whether the launcher has already ended.
    bool launcherEnded(DWORD timeoutMs) {
        return WaitForSingleObject(launcher, timeoutMs) == WAIT_OBJECT_0;
    }
    // This is meaningful only after launcherEnded returned true; a running launcher reports
    // STILL_ACTIVE.
    DWORD launcherExitCode() {
        DWORD code = 0;
        GetExitCodeProcess(launcher, &code);
        return code;
    }
    std::string programPath() const { return driver::narrow(folder.path) + "\\Corvane.exe"; }
    LauncherFolder folder;
    HANDLE launcher = nullptr;
};

// The client's session here is 1, so "opensession_1" names the client's own session and is served.
TEST_F(LauncherInTestMode, OpenSessionStartsTheProgramInTheClientsSessionWithShowConfig) {
    ASSERT_TRUE(writeLauncherPipeWhenFree(withNul("opensession_1"), 5000));
    const auto records = waitForLaunchRecords(folder.records, 1, 10000);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].command,
              "\"" + programPath() + "\" /servicemode /sid=" + currentUserSid() + " /showconfig");
    EXPECT_EQ(records[0].folder, driver::narrow(folder.path));
    EXPECT_EQ(records[0].desktop, "winsta0\\default");
    EXPECT_FALSE(launcherEnded(0));
}

TEST_F(LauncherInTestMode, ATrailingBlankAfterTheSessionStartsNothing) {
    // The trailing blank makes the command unparsable, so this request is dropped without a
    // launch.
    ASSERT_TRUE(writeLauncherPipeWhenFree(withNul("opensession_1 "), 5000));
    // Served in order: when the valid request's start is recorded, the first was dropped.
    ASSERT_TRUE(writeLauncherPipeWhenFree(withNul("opensession_1"), 5000));
    // If the first request had started anything, its record would come before the second one's and
    // make more than one record.
    ASSERT_EQ(waitForLaunchRecords(folder.records, 1, 10000).size(), 1u);
    // Watches for 1500 ms so that a late second start would still be caught.
    EXPECT_TRUE(waits::nothingWithin(
        1500, [&] { return readLaunchRecords(folder.records).size() > 1; },
        "a second launch record", waits::sleepFor, 50));
    const auto records = readLaunchRecords(folder.records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(records[0].command.find(" /showconfig"), std::string::npos);
}

// Session 2 is not the client's session 1, so the request is refused with an error line and starts
// nothing.
TEST_F(LauncherInTestMode, AnotherSessionIsRefusedAndLogged) {
    ASSERT_TRUE(writeLauncherPipeWhenFree(withNul("opensession_2"), 5000));
    EXPECT_TRUE(waitForFileText(
        folder.errors, "Refused command \"opensession_2\": the client runs in session 1", 5000))
        << driver::readFile(folder.errors);
    EXPECT_TRUE(waits::nothingWithin(
        1500, [&] { return !readLaunchRecords(folder.records).empty(); },
        "a launch record for the refused session", waits::sleepFor, 50));
}

// After serving a client the server pauses. A second open right away finds no free pipe instance
// and gets ERROR_PIPE_BUSY.
TEST_F(LauncherInTestMode, ASecondClientWithinThePauseFindsThePipeBusy) {
    ASSERT_TRUE(writeLauncherPipeWhenFree(HELLO, 5000));
    EXPECT_EQ(writeLauncherPipe(HELLO), static_cast<DWORD>(ERROR_PIPE_BUSY));
    // The pipe serves again after the pause.
    EXPECT_TRUE(writeLauncherPipeWhenFree(HELLO, 3700));
    EXPECT_FALSE(launcherEnded(0));
}

TEST_F(LauncherInTestMode, AClientThatLeavesWithoutWritingDoesNotEndThePipe) {
    HANDLE silent = INVALID_HANDLE_VALUE;
    // The pipe is opened directly and closed without writing. The launcher then logs a read error,
    // and the test checks that it still serves the next request.
    ASSERT_TRUE(waits::waitUntil(
        [&] {
            silent = CreateFileW(driver::LAUNCHER_PIPE, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
            return silent != INVALID_HANDLE_VALUE;
        },
        5000, "the launcher's pipe to take a client", waits::sleepFor, 100));
    CloseHandle(silent);
    EXPECT_TRUE(waitForFileText(folder.errors, "Error reading from named pipe: ", 5000));
    ASSERT_TRUE(writeLauncherPipeWhenFree(withNul("opensession_1"), 5000)) << "the pipe ended";
    EXPECT_EQ(waitForLaunchRecords(folder.records, 1, 10000).size(), 1u);
}

// An ExitNow sent by this test process is refused, and the pipe keeps serving, as the HELLO write
// checks.
TEST_F(LauncherInTestMode, ExitNowFromAnotherProcessIsRefusedAndLogged) {
    ASSERT_TRUE(writeLauncherPipeWhenFree(withNul("ExitNow"), 5000));
    EXPECT_TRUE(
        waitForFileText(folder.errors, "Refused command \"ExitNow\": sent by process ", 5000));
    EXPECT_TRUE(writeLauncherPipeWhenFree(HELLO, 5000)) << "the pipe ended";
    EXPECT_FALSE(launcherEnded(0));
}

TEST_F(LauncherInTestMode, CloseEverythingEndsTheProgramAndTheLauncherWithExitCodeZero) {
    ASSERT_TRUE(writeLauncherPipeWhenFree(withNul("opensession_1"), 5000));
    ASSERT_EQ(waitForLaunchRecords(folder.records, 1, 10000).size(), 1u);
    const std::vector<DWORD> running = processesStartedFrom(folder.path);
    HANDLE program = nullptr;
    for (DWORD id : running) {
        HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
        if (process != nullptr && GetProcessId(launcher) != id) {
            program = process;
        } else if (process != nullptr) {
            CloseHandle(process);
        }
    }
    ASSERT_NE(program, nullptr) << "the stand-in program is not running";

    ASSERT_TRUE(writeLauncherPipeWhenFree(withNul("CloseEverything"), 5000));
    ASSERT_TRUE(launcherEnded(10000));
    EXPECT_EQ(launcherExitCode(), 0u);
    EXPECT_EQ(WaitForSingleObject(program, 5000), WAIT_OBJECT_0);
    DWORD programExit = 99;
    GetExitCodeProcess(program, &programExit);
    CloseHandle(program);
    EXPECT_EQ(programExit, 0u);
    // Once the launcher has ended its pipe no longer exists, so opening it fails with
    // ERROR_FILE_NOT_FOUND rather than ERROR_PIPE_BUSY.
    EXPECT_EQ(writeLauncherPipe(HELLO), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A second launcher from another folder must exit at once with code 0 while the fixture's launcher
// keeps running.
TEST_F(LauncherInTestMode, ASecondLauncherFindsTheMutexTakenAndEndsAtOnce) {
    const LauncherFolder second = prepareLauncherFolder(L"launcher_testmode_second");
    HANDLE other = startLauncher(second, L"testmode");
    ASSERT_NE(other, nullptr);
    const bool ended = WaitForSingleObject(other, 10000) == WAIT_OBJECT_0;
    DWORD code = 99;
    GetExitCodeProcess(other, &code);
    CloseHandle(other);
    removeLauncherFolder(second);
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(launcherEnded(0));
}

}  // namespace
