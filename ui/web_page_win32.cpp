// Opening web pages with the user's rights; see web_page_win32.h. Configuration thread.
#include "ui/web_page_win32.h"

#include <windows.h>

#include <shellapi.h>
#include <userenv.h>
#include <wtsapi32.h>

#include <vector>

namespace {

std::wstring widen(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The shell of the user, given the address as its argument, opens it in the default browser.
void openAsSessionUser(const std::string& address) {
    DWORD session = 0;
    HANDLE token = nullptr;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session) ||
        !WTSQueryUserToken(session, &token)) {
        return;
    }
    wchar_t windows[MAX_PATH] = {};
    const UINT length = GetSystemWindowsDirectoryW(windows, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        CloseHandle(token);
        return;
    }
    const std::wstring shell = std::wstring(windows) + L"\\explorer.exe";
    std::wstring commandLine = L"\"" + shell + L"\" \"" + widen(address) + L"\"";
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(L'\0');
    void* environment = nullptr;
    CreateEnvironmentBlock(&environment, token, FALSE);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    wchar_t desktop[] = L"winsta0\\default";
    startup.lpDesktop = desktop;
    PROCESS_INFORMATION process{};
    if (CreateProcessAsUserW(token, shell.c_str(), mutableLine.data(), nullptr, nullptr, FALSE,
                             CREATE_UNICODE_ENVIRONMENT, environment, nullptr, &startup,
                             &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    if (environment != nullptr) {
        DestroyEnvironmentBlock(environment);
    }
    CloseHandle(token);
}

}  // namespace

void openWebPage(const std::string& address, bool serviceMode, bool showNormally) {
    if (address.empty()) {
        return;
    }
    if (serviceMode) {
        openAsSessionUser(address);
        return;
    }
    ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr,
                  showNormally ? SW_SHOWNORMAL : SW_SHOW);
}
