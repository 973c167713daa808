// Helpers of the launcher's tests under Wine. Test thread.
#include "tests/launcher/launcher_wine_helpers.h"

#include <cstdio>

#include <sddl.h>

#include <cwctype>
#include <functional>
#include <sstream>

#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"

namespace launcher_e2e {

namespace {

const wchar_t* const STAND_IN_BUILD = L"launcher_stub_program.exe";

// Lowercases each wide character for case-insensitive path and name comparisons; for example,
// "C:\\Temp\\X" becomes "c:\\temp\\x".
std::wstring lowered(std::wstring text) {
    for (wchar_t& c : text) {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    return text;
}

// Wine's dispatcher connects to the control pipe of the service process started last, and
// waits while that service runs. Naming a pipe that does not exist makes a program started
// outside the service manager fail to connect at once, as on Windows. The service manager
// writes its own number again when it starts the next service.
void leaveNoServiceControlPipe() {
    const DWORD absent = 0x7FFFFFF0;
    RegSetKeyValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\ServiceCurrent",
                    nullptr, REG_DWORD, &absent, sizeof(absent));
}

}  // namespace

LauncherFolder prepareLauncherFolder(const std::wstring& name, const std::wstring& launcherBuild) {
    LauncherFolder folder;
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    // Left over when an earlier run was cut off at its time limit.
    endProcessesStartedFrom(std::wstring(temp) + L"cvn_" + name);
    folder.path = driver::scratchFolder(name);
    const std::wstring built = driver::folderOfThisProgram();
    driver::copyInto(built + L"\\" + launcherBuild, folder.path);
    driver::copyInto(built + L"\\" + STAND_IN_BUILD, folder.path, L"Corvane.exe");
    folder.launcher = folder.path + L"\\" + launcherBuild;
    folder.records = folder.path + L"\\launched.txt";
    folder.errors = folder.path + L"\\errors.txt";
    return folder;
}

HANDLE startLauncher(const LauncherFolder& folder, const std::wstring& arguments) {
    leaveNoServiceControlPipe();
    // The errors handle must be inheritable, and CreateProcessW must get bInheritHandles TRUE, for
    // the child's standard error to be this file. FILE_APPEND_DATA with OPEN_ALWAYS means several
    // starts in one folder add to the same file.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE errors =
        CreateFileW(folder.errors.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // Only standard error is redirected; the child's standard input and output handles stay null.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = errors;
    std::wstring commandLine = L"\"" + folder.launcher + L"\" " + arguments;
    PROCESS_INFORMATION info{};
    const bool ok = CreateProcessW(folder.launcher.c_str(), &commandLine[0], nullptr, nullptr, TRUE,
                                   0, nullptr, folder.path.c_str(), &startup, &info) != 0;
    // The error is read right after CreateProcessW, before CloseHandle can change the last-error
    // value.
    const DWORD error = GetLastError();
    // This process's copy of the errors handle is closed whether or not the start worked; a
    // started child keeps its own inherited copy.
    if (errors != INVALID_HANDLE_VALUE) {
        CloseHandle(errors);
    }
    if (!ok) {
        std::fprintf(stderr, "the launcher did not start: error %lu\n", error);
        return nullptr;
    }
    // The caller owns the returned process handle and must close it.
    CloseHandle(info.hThread);
    return info.hProcess;
}

// OPEN_EXISTING with no wait means an absent pipe fails at once with ERROR_FILE_NOT_FOUND, and a
// pipe whose instance is taken fails with ERROR_PIPE_BUSY. A write shorter than the bytes does not
// count as success.
DWORD writeLauncherPipe(const std::string& bytes) {
    HANDLE pipe = CreateFileW(driver::LAUNCHER_PIPE, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    DWORD written = 0;
    const bool ok =
        WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    CloseHandle(pipe);
    return error;
}

// Any error, busy or missing, just leads to another try 50 ms later until the time limit.
bool writeLauncherPipeWhenFree(const std::string& bytes, DWORD timeoutMs) {
    return waits::pollUntil([&] { return writeLauncherPipe(bytes) == ERROR_SUCCESS; }, timeoutMs,
                            waits::sleepFor, 50);
}

std::vector<LaunchRecord> readLaunchRecords(const std::wstring& path) {
    std::istringstream in(driver::readFile(path));
    std::vector<LaunchRecord> records;
    LaunchRecord record;
    std::string line;
    while (std::getline(in, line)) {
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
        if (key == "command") {
            record.command = value;
        } else if (key == "folder") {
            record.folder = value;
        } else if (key == "desktop") {
            record.desktop = value;
        } else if (key == "end") {
            records.push_back(record);
            record = LaunchRecord{};
        }
    }
    return records;
}

// At the time limit this returns whatever was last read, possibly fewer than count records, so
// callers check the size.
std::vector<LaunchRecord> waitForLaunchRecords(const std::wstring& path, size_t count,
                                               DWORD timeoutMs) {
    std::vector<LaunchRecord> records;
    waits::pollUntil(
        [&] {
            records = readLaunchRecords(path);
            return records.size() >= count;
        },
        timeoutMs, waits::sleepFor, 50);
    return records;
}

std::vector<DWORD> processesStartedFrom(const std::wstring& folder) {
    std::vector<DWORD> found;
    // The trailing backslash keeps "C:\\a\\b" from matching an executable in "C:\\a\\bc".
    const std::wstring prefix = lowered(folder + L"\\");
    for (const driver::RunningProcess& process : driver::runningProcesses()) {
        if (lowered(driver::processImagePath(process.id)).rfind(prefix, 0) == 0) {
            found.push_back(process.id);
        }
    }
    return found;
}

bool waitUntilNoProcessFrom(const std::wstring& folder, DWORD timeoutMs) {
    return waits::pollUntil([&] { return processesStartedFrom(folder).empty(); }, timeoutMs,
                            waits::sleepFor, 50);
}

// Each process is ended with code 99 and waited on for up to 5 s. A process that cannot be opened
// is skipped.
void endProcessesStartedFrom(const std::wstring& folder) {
    for (DWORD id : processesStartedFrom(folder)) {
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
        if (process != nullptr) {
            TerminateProcess(process, 99);
            WaitForSingleObject(process, 5000);
            CloseHandle(process);
        }
    }
}

std::string currentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    // The buffer holds a TOKEN_USER header plus the largest possible SID. Any failure leaves the
    // result empty.
    BYTE buffer[SECURITY_MAX_SID_SIZE + sizeof(TOKEN_USER)] = {};
    DWORD size = sizeof(buffer);
    std::string result;
    char* text = nullptr;
    if (GetTokenInformation(token, TokenUser, buffer, size, &size) &&
        ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) {
        result = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return result;
}

// exitCode stays -1 when the output file cannot be made, when the start fails, or when the program
// does not end in time.
CapturedRun runCaptured(const std::wstring& commandLine, DWORD timeoutMs) {
    CapturedRun run;
    // A file rather than a pipe, so that a program that hangs cannot hold the reader.
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    // A name of its own for each run: Wine's console host may hold the last one a moment longer.
    static int runs = 0;
    const std::wstring outputPath = std::wstring(temp) + L"cvn_launcher_captured_" +
                                    std::to_wstring(GetCurrentProcessId()) + L"_" +
                                    std::to_wstring(++runs) + L".txt";
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        run.output = "no output file: error " + std::to_string(GetLastError());
        return run;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::wstring line = commandLine;
    PROCESS_INFORMATION info{};
    const bool started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &info) != 0;
    const DWORD startError = GetLastError();
    // This process's copy is closed right after the start, so only the child writes to the file;
    // the file is read once the child has ended.
    CloseHandle(output);
    if (!started) {
        run.output = "not started: error " + std::to_string(startError);
        return run;
    }
    {
        CloseHandle(info.hThread);
        DWORD code = 0;
        if (WaitForSingleObject(info.hProcess, timeoutMs) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(info.hProcess, &code)) {
            run.exitCode = static_cast<long>(code);
        } else {
            // When the wait timed out or the exit code could not be read, the program is ended
            // with code 99, but run.exitCode keeps -1.
            TerminateProcess(info.hProcess, 99);
            WaitForSingleObject(info.hProcess, 5000);
        }
        CloseHandle(info.hProcess);
    }
    run.output = driver::readFile(outputPath);
    DeleteFileW(outputPath.c_str());
    // -1 here means the exit code was never stored, so the note is added to the output.
    if (run.exitCode == -1) {
        run.output += "(ended at the time limit)";
    }
    return run;
}

// Tries removeTree every 50 ms for up to 3 s until the folder is gone. Nothing is reported if it
// stays.
void removeLauncherFolder(const LauncherFolder& folder) {
    endProcessesStartedFrom(folder.path);
    // A handle of a process that just ended may be let go a moment later.
    waits::pollUntil(
        [&] {
            driver::removeTree(folder.path);
            return !driver::fileExists(folder.path);
        },
        3000, waits::sleepFor, 50);
}

bool ensureShellRuns(DWORD timeoutMs) {
    GetDesktopWindow();  // Wine starts its desktop process, "explorer.exe", on demand
    // Looks for a process named explorer.exe, compared case-insensitively, every 50 ms.
    return waits::pollUntil(
        [] {
            for (const driver::RunningProcess& process : driver::runningProcesses()) {
                if (lowered(process.name) == L"explorer.exe") {
                    return true;
                }
            }
            return false;
        },
        timeoutMs, waits::sleepFor, 50);
}

// Re-reads the whole file on each try and looks for the text anywhere in it.
bool waitForFileText(const std::wstring& path, const std::string& text, DWORD timeoutMs) {
    return waits::pollUntil([&] { return driver::readFile(path).find(text) != std::string::npos; },
                            timeoutMs, waits::sleepFor, 50);
}

}  // namespace launcher_e2e
