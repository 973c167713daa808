// Opening web pages with the desktop user's rights; see web_page_win32.h and web_page_opening.h.
// Configuration thread.
#include "ui/web_page_win32.h"

#include <windows.h>

#include <shellapi.h>
#include <userenv.h>
#include <wtsapi32.h>

#include <vector>

#include "state/log_messages.h"
#include "state/logfile.h"
#include "support/utils.h"
#include "ui/web_address_box_win32.h"

namespace {

// Each char becomes one wchar_t of the same value.
std::wstring widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The shell, given the address as its argument, opens it in the user's default browser.
std::wstring shellPath() {
    // A length of 0 is a failure, and a length of MAX_PATH or more means the buffer was too small.
    // Both give an empty path, which each caller treats as failing to start.
    wchar_t windows[MAX_PATH] = {};
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? L"" : std::wstring(windows) + L"\\explorer.exe";
}

std::vector<wchar_t> shellCommandLine(const std::wstring& shell, const std::string& address) {
    // The shell's path and the address are each quoted. The copy ends in a null because
    // CreateProcessW needs a writable, null-terminated command line.
    const std::wstring line = L"\"" + shell + L"\" \"" + widen(address) + L"\"";
    std::vector<wchar_t> mutableLine(line.begin(), line.end());
    mutableLine.push_back(L'\0');
    return mutableLine;
}

// Called only after a successful start. The browser's process is not waited on, so both handles
// are closed at once.
void closeProcessHandles(PROCESS_INFORMATION& process) {
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

bool startBrowserAsSessionUser(const std::string& address) {
    DWORD session = 0;
    HANDLE token = nullptr;
    // The session is this process's own. WTSQueryUserToken fails when no user is logged on to it,
    // and false is then returned with no token to close.
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session) ||
        !WTSQueryUserToken(session, &token)) {
        return false;
    }
    const std::wstring shell = shellPath();
    if (shell.empty()) {
        CloseHandle(token);
        return false;
    }
    std::vector<wchar_t> commandLine = shellCommandLine(shell, address);
    void* environment = nullptr;
    // The new process gets the environment of the token's user; CREATE_UNICODE_ENVIRONMENT matches
    // the block this call builds.
    CreateEnvironmentBlock(&environment, token, FALSE);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // The interactive window station's default desktop, so the shell starts on the desktop the
    // user sees. It is kept in a writable array because lpDesktop is not const.
    wchar_t desktop[] = L"winsta0\\default";
    startup.lpDesktop = desktop;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessAsUserW(token, shell.c_str(), commandLine.data(), nullptr,
                                              nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                                              environment, nullptr, &startup, &process) != 0;
    if (started) {
        closeProcessHandles(process);
    }
    // The environment block and the token are both freed whether or not the process started.
    if (environment != nullptr) {
        DestroyEnvironmentBlock(environment);
    }
    CloseHandle(token);
    return started;
}

// The process of the desktop shell: the owner of the shell's desktop window, or of its taskbar
// (some shells, Wine's among them, register no desktop window); 0 when there is none.
DWORD shellProcessId() {
    HWND shellWindow = GetShellWindow();
    if (shellWindow == nullptr) {
        shellWindow = FindWindowA("Shell_TrayWnd", nullptr);
    }
    DWORD process = 0;
    if (shellWindow != nullptr) {
        GetWindowThreadProcessId(shellWindow, &process);
    }
    return process;
}

// The new process is made a child of the desktop shell's process, whose token it then gets.
// Opening the shell's process is refused to a copy elevated with another administrator's
// credentials, and there may be no shell at all.
bool startBrowserUnderShell(const std::string& address) {
    const DWORD shellId = shellProcessId();
    const std::wstring shell = shellPath();
    // OpenProcess is tried only when there are both a shell process and a shell path.
    // PROCESS_CREATE_PROCESS is the access the parent-process attribute needs.
    HANDLE shellProcess = shellId != 0 && !shell.empty()
                              ? OpenProcess(PROCESS_CREATE_PROCESS, FALSE, shellId)
                              : nullptr;
    if (shellProcess == nullptr) {
        return false;
    }
    bool started = false;
    SIZE_T size = 0;
    // This first call only reports the size a list of one attribute needs. A size of 0 skips the
    // start, and false is returned after the shell's handle is closed.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> buffer(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(buffer.data());
    if (size != 0 && InitializeProcThreadAttributeList(attributes, 1, 0, &size)) {
        // The attribute refers to shellProcess, which must stay open until CreateProcessW returns.
        // It is closed only after the list is deleted.
        if (UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PARENT_PROCESS,
                                      &shellProcess, sizeof(shellProcess), nullptr, nullptr)) {
            std::vector<wchar_t> commandLine = shellCommandLine(shell, address);
            STARTUPINFOEXW startup{};
            startup.StartupInfo.cb = sizeof(startup);
            startup.lpAttributeList = attributes;
            PROCESS_INFORMATION process{};
            // EXTENDED_STARTUPINFO_PRESENT makes CreateProcessW read the attribute list from
            // STARTUPINFOEXW, which is why cb holds the extended structure's size.
            started = CreateProcessW(shell.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                     EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                     &startup.StartupInfo, &process) != 0;
            if (started) {
                closeProcessHandles(process);
            }
        }
        DeleteProcThreadAttributeList(attributes);
    }
    CloseHandle(shellProcess);
    return started;
}

}  // namespace

bool SystemWebPageWays::openAsSessionUser(const std::string& address) {
    return startBrowserAsSessionUser(address);
}

bool SystemWebPageWays::openAsShellUser(const std::string& address) {
    return startBrowserUnderShell(address);
}

void SystemWebPageWays::openFromThisProcess(const std::string& address) {
    // With a null verb the shell uses the address's default action. showNormally_ picks
    // SW_SHOWNORMAL over SW_SHOW. No result is returned, so openWebPageWith never shows the box
    // after this way.
    ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr,
                  showNormally_ ? SW_SHOWNORMAL : SW_SHOW);
}

void SystemWebPageWays::logNotOpened(const std::string& address) {
    // Logged as one warning line: the prefix followed by the address.
    writeToLogfile(LOG_LEVEL_WARNING, LOG_WEB_PAGE_NOT_OPENED_PREFIX + address);
}

void SystemWebPageWays::showAddress(const std::string& address) {
    showWebAddressBox(address);
}

void openWebPage(const std::string& address, bool serviceMode, bool showNormally) {
    SystemWebPageWays ways(showNormally);
    // The process counts as elevated only when GetProcessPrivilegeLevel returns exactly
    // "elevated". ways lives for this one call.
    openWebPageWith(address, serviceMode, GetProcessPrivilegeLevel() == "elevated", ways);
}
