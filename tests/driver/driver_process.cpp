// Driver verbs: starting, waiting for and ending programs.
#include "tests/driver/driver.h"

#include <tlhelp32.h>

namespace driver {

// The exe path is quoted so that spaces in it stay one token, and the arguments follow unquoted
// after one space. Returns a process handle the caller owns, or null when the start fails.
HANDLE startProcess(const std::wstring& exe, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) {
        commandLine += L" " + arguments;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // CreateProcessW may write into the command line, so it gets the string's own mutable buffer.
    if (!CreateProcessW(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return nullptr;
    }
    // Only the process handle is kept; the main thread's handle is closed at once.
    CloseHandle(info.hThread);
    return info.hProcess;
}

// Takes ownership of the handle and closes it on every path except null, which gives a result with
// started false.
ProcessResult finishProcess(HANDLE process, DWORD timeoutMs) {
    ProcessResult result;
    if (process == nullptr) {
        return result;
    }
    result.started = true;
    if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0) {
        result.finished = true;
        GetExitCodeProcess(process, &result.exitCode);
    } else {
        // On a timeout the program is ended with code 99 and given up to 5 s to go; finished stays
        // false.
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 5000);
    }
    CloseHandle(process);
    return result;
}

ProcessResult runProcess(const std::wstring& exe, const std::wstring& arguments, DWORD timeoutMs) {
    return finishProcess(startProcess(exe, arguments), timeoutMs);
}

// Ends the program the same way the timeout path above does, then closes the handle.
void killProcess(HANDLE process) {
    if (process != nullptr) {
        TerminateProcess(process, 99);
        WaitForSingleObject(process, 5000);
        CloseHandle(process);
    }
}

std::vector<RunningProcess> runningProcesses() {
    std::vector<RunningProcess> found;
    // A snapshot of the processes at this moment; the list is empty when the snapshot cannot be
    // taken.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return found;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        // szExeFile holds the executable's file name, not its full path.
        found.push_back({entry.th32ProcessID, entry.szExeFile});
    }
    CloseHandle(snapshot);
    return found;
}

std::wstring processImagePath(DWORD processId) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return {};
    }
    // MAX_PATH*4 characters leave room for long paths; size comes back as the character count
    // without the terminator.
    wchar_t path[MAX_PATH * 4] = {};
    DWORD size = MAX_PATH * 4;
    const bool known = QueryFullProcessImageNameW(process, 0, path, &size) != 0;
    CloseHandle(process);
    // Empty when the process cannot be opened or its path cannot be read.
    return known ? std::wstring(path, size) : std::wstring();
}

}  // namespace driver
