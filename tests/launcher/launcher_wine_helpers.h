// Helpers of the launcher's tests under Wine: a scratch folder with a copy of a launcher build
// and the stand-in main program, the launcher pipe as a client, the stand-in's records, and
// ending every process started from a scratch folder. Test thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace launcher_e2e {

// A scratch folder with a launcher build and the stand-in main program as "Corvane.exe".
struct LauncherFolder {
    std::wstring path;
    std::wstring launcher;  // the launcher's copy
    std::wstring records;   // "launched.txt", written by the stand-in
    std::wstring errors;    // the launcher's standard error
};
LauncherFolder prepareLauncherFolder(
    const std::wstring& name, const std::wstring& launcherBuild = L"CVN_LauncherService.exe");

// Ends what was started from the folder and removes it.
void removeLauncherFolder(const LauncherFolder& folder);

// Starts the folder's launcher outside the service manager, with its standard error going to
// the folder's errors file.
HANDLE startLauncher(const LauncherFolder& folder, const std::wstring& arguments);

// Opens the launcher pipe without waiting and writes the bytes in one write. Returns 0, or
// the error of the open (ERROR_PIPE_BUSY, ERROR_FILE_NOT_FOUND, ...).
DWORD writeLauncherPipe(const std::string& bytes);
// Writes when the pipe is there and free, trying again until the time limit.
bool writeLauncherPipeWhenFree(const std::string& bytes, DWORD timeoutMs);

// One start of the stand-in program.
struct LaunchRecord {
    std::string command;
    std::string folder;
    std::string desktop;
};
std::vector<LaunchRecord> readLaunchRecords(const std::wstring& path);
// Waits until at least `count` records are there; returns what there is at the end.
std::vector<LaunchRecord> waitForLaunchRecords(const std::wstring& path, size_t count,
                                               DWORD timeoutMs);

// Processes whose executable lies in the folder, by id.
std::vector<DWORD> processesStartedFrom(const std::wstring& folder);
bool waitUntilNoProcessFrom(const std::wstring& folder, DWORD timeoutMs);
// Ends them all (the launchers and stand-ins a test started) and waits for them.
void endProcessesStartedFrom(const std::wstring& folder);

// The string SID of the user this test runs as.
std::string currentUserSid();

// Runs a command line and returns its exit code (or -1) and what it wrote to standard output.
struct CapturedRun {
    long exitCode = -1;
    std::string output;
};
CapturedRun runCaptured(const std::wstring& commandLine, DWORD timeoutMs);

// Makes sure the user's shell, "explorer.exe", runs in this session.
bool ensureShellRuns(DWORD timeoutMs);

// Waits until the file holds the text.
bool waitForFileText(const std::wstring& path, const std::string& text, DWORD timeoutMs);

}  // namespace launcher_e2e
