// A stand-in for the main program in the launcher's end-to-end tests (never shipped): it
// appends how it was started (command line, current folder, desktop) to "launched.txt"
// beside itself, then waits to be ended, at most 50 s. Main thread only.
#include <windows.h>

#include <string>

namespace {

constexpr DWORD LONGEST_LIFE_MS = 50000;

std::string utf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], size,
                        nullptr, nullptr);
    return result;
}

std::wstring ownFolder() {
    wchar_t path[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    const std::wstring text = path;
    return text.substr(0, text.find_last_of(L"\\/"));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t folder[MAX_PATH * 4] = {};
    GetCurrentDirectoryW(MAX_PATH * 4, folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    const std::string record =
        "command=" + utf8(GetCommandLineW()) + "\nfolder=" + utf8(folder) +
        "\ndesktop=" + utf8(startup.lpDesktop != nullptr ? startup.lpDesktop : L"") + "\nend\n";
    // One write, so a reader sees whole records only.
    HANDLE file = CreateFileW((ownFolder() + L"\\launched.txt").c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
        CloseHandle(file);
    }
    Sleep(LONGEST_LIFE_MS);
    return 0;
}
