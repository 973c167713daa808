// The start-up gate as the user meets it: maintenance switches, a second start, and the
// hand-overs to a running instance and to the launcher service.
#include <gtest/gtest.h>

#include <future>

#include "tests/driver/driver.h"

namespace {

// Twenty seconds bounds each program run, each wait for a pipe client and each wait for a process
// to finish.
constexpr DWORD RUN_LIMIT_MS = 20000;

// When connected is false the program never opened the pipe within the limit, and bytes stays
// empty.
struct PipeCapture {
    bool connected = false;
    std::string bytes;
};

// Serves one pipe connection while the program runs; returns what the program wrote.
PipeCapture servePipeWhileRunning(const std::wstring& pipe, const std::wstring& exe,
                                  const std::wstring& arguments, driver::ProcessResult& result) {
    // The pipe server is created before the program starts, so the pipe already exists when the
    // program first tries to open it.
    driver::PipeServer server(pipe);
    EXPECT_TRUE(server.created());
    HANDLE process = driver::startProcess(exe, arguments);
    PipeCapture capture;
    capture.connected = server.waitForClient(RUN_LIMIT_MS);
    if (capture.connected) {
        // Reads for up to 5 s until the program closes its end; the bytes keep every terminating
        // null the program wrote.
        capture.bytes = server.readUntilClosed(5000);
    }
    // The process result is filled in whether or not a client connected, so a program that never
    // used the pipe still reports its exit.
    result = driver::finishProcess(process, RUN_LIMIT_MS);
    return capture;
}

TEST(StartupGate, MaintenanceSwitchesExitAtOnce) {
    const std::wstring exe = driver::prepareProgramCopy(L"gate_maintenance");
    // Both switches run in turn against the same copy, and each must end within the limit with
    // exit code 0.
    for (const wchar_t* arguments : {L"/donotrun1", L"/CloseAllAndUninstallService"}) {
        const auto result = driver::runProcess(exe, arguments, RUN_LIMIT_MS);
        ASSERT_TRUE(result.finished) << driver::narrow(arguments);
        EXPECT_EQ(result.exitCode, 0u) << driver::narrow(arguments);
    }
}

TEST(StartupGate, DeleteConfigFileRemovesTheFileAndAnEmptyFolder) {
    const std::wstring exe = driver::prepareProgramCopy(L"gate_delete");
    const std::wstring folder = driver::productFolder();
    const std::wstring config = folder + L"\\CONFIG.ini";
    const std::wstring log = folder + L"\\logfile.txt";
    CreateDirectoryW(folder.c_str(), nullptr);
    // The log is deleted first so the folder holds only the config file, and the first run is
    // expected to remove the folder too.
    DeleteFileW(log.c_str());

    ASSERT_TRUE(driver::writeFile(config, "enable_logging=0\r\n"));
    auto result = driver::runProcess(exe, L"/deleteconfigfile", RUN_LIMIT_MS);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_FALSE(driver::fileExists(config));
    EXPECT_FALSE(driver::fileExists(folder));

    // A folder that still holds the log stays.
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_TRUE(driver::writeFile(config, "enable_logging=1\r\n"));
    ASSERT_TRUE(driver::writeFile(log, "kept\r\n"));
    // This time the log is present, so the config file goes but the folder and the log must stay.
    result = driver::runProcess(exe, L"/deleteconfigfile", RUN_LIMIT_MS);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_FALSE(driver::fileExists(config));
    EXPECT_TRUE(driver::fileExists(log));
    driver::removeTree(folder);
}

TEST(StartupGate, SecondStartAsksTheRunningInstanceToShowItsConfiguration) {
    const std::wstring exe = driver::prepareProgramCopy(L"gate_second");
    // The test holds the instance mutex itself, so the started copy runs as a second start.
    HANDLE mutex = driver::holdInstanceMutex();
    ASSERT_NE(mutex, nullptr);
    driver::ProcessResult result;
    const PipeCapture capture = servePipeWhileRunning(driver::instancePipeName(), exe, L"", result);
    // The mutex is released only after the program has finished.
    CloseHandle(mutex);
    EXPECT_TRUE(capture.connected);
    // The length of 11 keeps the null in the comparison: 10 letters of ShowConfig plus one
    // terminating null.
    EXPECT_EQ(capture.bytes, std::string("ShowConfig\0", 11));
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
}

TEST(StartupGate, SecondStartWithoutAPipeExitsOne) {
    const std::wstring exe = driver::prepareProgramCopy(L"gate_second_nopipe");
    HANDLE mutex = driver::holdInstanceMutex();
    // With no pipe served, the plain start must exit 1, while the /hideconfig start must exit 0.
    const auto result = driver::runProcess(exe, L"", RUN_LIMIT_MS);
    const auto quiet = driver::runProcess(exe, L"/hideconfig", RUN_LIMIT_MS);
    CloseHandle(mutex);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_TRUE(quiet.finished);
    EXPECT_EQ(quiet.exitCode, 0u);
}

TEST(StartupGate, UninstallSwitchClosesEverythingThroughTheLauncherPipe) {
    const std::wstring exe = driver::prepareProgramCopy(L"gate_uninstall");
    driver::ProcessResult result;
    const PipeCapture capture =
        servePipeWhileRunning(driver::LAUNCHER_PIPE, exe, L"/CloseAllAndUninstallService", result);
    EXPECT_TRUE(capture.connected);
    // CloseEverything has 15 letters, plus the terminating null, which makes 16 bytes.
    EXPECT_EQ(capture.bytes, std::string("CloseEverything\0", 16));
    EXPECT_EQ(result.exitCode, 0u);
}

TEST(StartupGate, ServiceModeWithoutUserAsksTheLauncherToOpenThisSession) {
    const std::wstring exe = driver::prepareProgramCopy(L"gate_opensession");
    DWORD session = 0;
    // The expected message carries this process's session number; with session 1, for example, it
    // is opensession_1 followed by a null.
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    driver::ProcessResult result;
    const PipeCapture capture =
        servePipeWhileRunning(driver::LAUNCHER_PIPE, exe, L"/servicemode", result);
    EXPECT_TRUE(capture.connected);
    const std::string expected = "opensession_" + std::to_string(session);
    EXPECT_EQ(capture.bytes, expected + std::string(1, '\0'));
    EXPECT_EQ(result.exitCode, 0u);
}

TEST(StartupGate, ServiceBesideTheProgramSwitchesServiceModeOn) {
    const std::wstring exe = driver::prepareProgramCopy(L"gate_service_beside", true);
    driver::ProcessResult result;
    const PipeCapture capture = servePipeWhileRunning(driver::LAUNCHER_PIPE, exe, L"", result);
    EXPECT_TRUE(capture.connected);
    // rfind with position 0 checks only the prefix, so the session number that follows is not
    // compared here.
    EXPECT_EQ(capture.bytes.rfind("opensession_", 0), 0u);
    EXPECT_EQ(result.exitCode, 0u);
}

}  // namespace
