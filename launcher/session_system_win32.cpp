// The launcher's session, token and process operations on Windows: console and session state,
// the user of a session, process snapshots, and starting the main program in a session with
// the service's own token. Any launcher thread.
#include "launcher/session_system_win32.h"

#include <windows.h>
#include <sddl.h>
#include <tlhelp32.h>
#include <userenv.h>
#include <wtsapi32.h>

#include <functional>
#include <vector>

#include "launcher/launch_command.h"
#include "launcher/session_watch.h"

namespace {

// Closes a handle when it goes out of scope.
class OwnedHandle {
  public:
    OwnedHandle() = default;
    // Takes ownership of the handle; both nullptr and INVALID_HANDLE_VALUE count as empty, because
    // CreateToolhelp32Snapshot fails with the second and OpenProcess or the token calls with the
    // first.
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    // Copying is deleted so that one handle is never closed by two objects.
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    HANDLE get() const { return handle_; }
    // For calls that write a handle through a pointer; a handle already held would be overwritten
    // without being closed, so use it only on an empty object.
    HANDLE* out() { return &handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_ = nullptr;
};

// Calls `visit` for each process of a snapshot until it returns true; false when no snapshot
// can be taken.
bool forEachProcess(const std::function<bool(const PROCESSENTRY32W&)>& visit) {
    OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) {
        return false;
    }
    PROCESSENTRY32W entry{};
    // dwSize must be set before Process32FirstW, which fails without it.
    entry.dwSize = sizeof(entry);
    // The loop ends when the list runs out or when visit returns true.
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        if (visit(entry)) {
            break;
        }
    }
    // True whenever a snapshot was taken, also when it held no process or visit stopped early.
    return true;
}

}  // namespace

std::wstring GetServiceDirectory() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut to fit the buffer, so it is treated as a failure
    // instead of yielding a wrong folder.
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return folderOfPath(std::wstring(path, length));
}

uint32_t Win32SessionSystem::activeConsoleSession() {
    return WTSGetActiveConsoleSessionId();
}

bool Win32SessionSystem::isSessionActive(uint32_t session) {
    // Session 0 and NO_SESSION are rejected before any WTS query is made.
    if (!canBeUserSession(session)) {
        return false;
    }
    char* answer = nullptr;
    DWORD bytes = 0;
    if (!WTSQuerySessionInformationA(WTS_CURRENT_SERVER_HANDLE, session, WTSConnectState, &answer,
                                     &bytes)) {
        return false;
    }
    // Only WTSActive counts; connected, disconnected or any other state gives false, and the size
    // check keeps a short answer from being read as the enum.
    const bool active = answer != nullptr && bytes >= sizeof(WTS_CONNECTSTATE_CLASS) &&
                        *reinterpret_cast<WTS_CONNECTSTATE_CLASS*>(answer) == WTSActive;
    WTSFreeMemory(answer);
    return active;
}

std::wstring Win32SessionSystem::sessionUserSid(uint32_t session) {
    OwnedHandle token;
    // WTSQueryUserToken fails when nobody is logged on in the session or the caller lacks the
    // SE_TCB_NAME privilege; both give an empty SID.
    if (!WTSQueryUserToken(session, token.out())) {
        return {};
    }
    DWORD size = 0;
    // This call only asks for the needed size and fails by design, so just the size is checked.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
    if (size == 0) {
        return {};
    }
    std::vector<BYTE> buffer(size, 0);
    if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size)) {
        return {};
    }
    wchar_t* text = nullptr;
    // ConvertSidToStringSidW allocates the text with LocalAlloc, hence the LocalFree after copying
    // it.
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        return {};
    }
    std::wstring sid = text;
    LocalFree(text);
    return sid;
}

bool Win32SessionSystem::isProcessRunningInSession(uint32_t session, const std::wstring& exeName) {
    bool found = false;
    forEachProcess([&](const PROCESSENTRY32W& entry) {
        DWORD processSession = 0;
        // Each entry overwrites found, so it ends true only when a match stopped the loop; a
        // process of that name in another session, or one whose session cannot be read, gives
        // false and the scan goes on.
        found = sameExecutableName(entry.szExeFile, exeName) &&
                ProcessIdToSessionId(entry.th32ProcessID, &processSession) &&
                processSession == session;
        return found;
    });
    return found;
}

bool Win32SessionSystem::terminateProcessesByName(const std::wstring& exeName) {
    bool matched = false;
    const bool snapshotTaken = forEachProcess([&](const PROCESSENTRY32W& entry) {
        if (sameExecutableName(entry.szExeFile, exeName)) {
            // Set by name alone, so a process that cannot be opened or terminated still counts as
            // matched.
            matched = true;
            OwnedHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
            if (process.valid()) {
                TerminateProcess(process.get(), 0);
            }
        }
        // False keeps the scan going so that every process with the name is reached.
        return false;
    });
    return snapshotTaken && matched;
}

bool Win32SessionSystem::launchProgramInSession(uint32_t session, const std::wstring& sid,
                                                bool showConfig) {
    OwnedHandle ownToken;
    // The service process's own token, not the user's: the program runs under the service's
    // account, moved into the user's session.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, ownToken.out())) {
        return false;
    }
    OwnedHandle token;
    // CreateProcessAsUserW needs a primary token, and the duplicate is changed instead of the
    // service's own token, which keeps its session.
    if (!DuplicateTokenEx(ownToken.get(), MAXIMUM_ALLOWED, nullptr, SecurityImpersonation,
                          TokenPrimary, token.out())) {
        return false;
    }
    DWORD sessionId = session;
    // Setting TokenSessionId needs the SE_TCB_NAME privilege; without it the launch fails here.
    if (!SetTokenInformation(token.get(), TokenSessionId, &sessionId, sizeof(sessionId))) {
        return false;
    }
    // The environment of the service's account; the user is named by the SID alone.
    void* environment = nullptr;
    if (!CreateEnvironmentBlock(&environment, token.get(), FALSE)) {
        // On failure a null block is passed, so the new process takes the environment of the
        // calling process.
        environment = nullptr;
    }
    std::wstring desktop = LAUNCH_DESKTOP;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // lpDesktop is a non-const pointer, so the name is copied into a writable string.
    startup.lpDesktop = &desktop[0];
    const std::wstring folder = programFolder(GetServiceDirectory());
    const std::wstring program = programPathIn(folder);
    std::wstring commandLine = launchCommandLine(program, sid, showConfig);
    PROCESS_INFORMATION created{};
    // The command line buffer may be modified by CreateProcessAsUserW, which is why it is passed
    // as a mutable string.
    const bool ok = CreateProcessAsUserW(token.get(), program.c_str(), &commandLine[0], nullptr,
                                         nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, environment,
                                         folder.c_str(), &startup, &created) != 0;
    if (environment != nullptr) {
        DestroyEnvironmentBlock(environment);
    }
    if (ok) {
        // The launcher never waits on the child, so both handles are closed at once.
        CloseHandle(created.hProcess);
        CloseHandle(created.hThread);
    }
    return ok;
}

void Win32SessionSystem::sleepMs(uint32_t milliseconds) {
    Sleep(milliseconds);
}
