// Driver verbs: the X display below Wine, its monitors and its layout.
#include <cstdio>

#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"

#ifndef CVN_SCRIPTS_DIR
#error "CVN_SCRIPTS_DIR must name the project's scripts folder"
#endif

namespace driver {

const char* const DEFAULT_DISPLAY_LAYOUT = "1920x1080,1280x1024@right,1024x768@left";

namespace {

// The Unix path of a Windows path, through Wine's own conversion.
std::string unixPathOf(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) {
        return std::string();
    }
    char* unixPath = convert(path.c_str());
    if (unixPath == nullptr) {
        return std::string();
    }
    std::string result = unixPath;
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

std::wstring uniqueTempPath(const wchar_t* suffix) {
    static LONG counter = 0;
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"cvn_unix_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
           std::to_wstring(InterlockedIncrement(&counter)) + suffix;
}

BOOL CALLBACK collectMonitor(HMONITOR, HDC, LPRECT rect, LPARAM data) {
    reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
    return TRUE;
}

}  // namespace

bool runUnixShell(const std::string& command, DWORD timeoutMs) {
    const std::wstring script = uniqueTempPath(L".sh");
    const std::wstring done = uniqueTempPath(L".rc");
    const std::wstring errors = uniqueTempPath(L".err");
    const std::string scriptUnix = unixPathOf(script);
    const std::string doneUnix = unixPathOf(done);
    const std::string errorsUnix = unixPathOf(errors);
    // What the command says on its standard error is kept, so that a failure says why.
    if (scriptUnix.empty() || doneUnix.empty() || errorsUnix.empty() ||
        !writeFile(script,
                   "{ " + command + "\n} 2>'" + errorsUnix + "'\necho $? > '" + doneUnix + "'\n")) {
        return false;
    }
    // start.exe runs a Unix program; it does not wait for it, so the script leaves a file.
    wchar_t system[MAX_PATH + 1] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring start = std::wstring(system) + L"\\start.exe";
    const ProcessResult launched =
        runProcess(start, L"/unix /bin/sh \"" + widen(scriptUnix) + L"\"", timeoutMs);
    bool succeeded = false;
    if (launched.finished) {
        // The shell writes its one line after creating the file.
        succeeded = waits::pollUntil([&] { return !readFile(done).empty(); }, timeoutMs,
                                     waits::sleepFor, 50) &&
                    readFile(done).rfind("0", 0) == 0;
    }
    if (!succeeded) {
        std::fprintf(stderr, "Unix command failed: %s\n%s", command.c_str(),
                     readFile(errors).c_str());
    }
    DeleteFileW(script.c_str());
    DeleteFileW(done.c_str());
    DeleteFileW(errors.c_str());
    return succeeded;
}

bool displayShowsWindow(HWND window, DWORD timeoutMs) {
    // Wine names the X window that stands for a top-level window in this property.
    const auto xWindow = reinterpret_cast<uintptr_t>(GetPropA(window, "__wine_x11_whole_window"));
    if (xWindow == 0) {
        return false;
    }
    // One shell that looks every 100 ms: a shell per look would take longer than the wait.
    const std::string looks = std::to_string(timeoutMs / 100 + 1);
    return runUnixShell("i=0; until xwininfo -id " + std::to_string(xWindow) +
                            " | grep -q IsViewable; do i=$((i + 1)); [ $i -lt " + looks +
                            " ] || exit 1; sleep 0.1; done",
                        timeoutMs + 10000);
}

bool setDisplayLayout(const std::string& layout, DWORD timeoutMs) {
    const std::string command = "d=${DISPLAY#*:}; d=${d%%.*}; \"" CVN_SCRIPTS_DIR
                                "/xserver-dummy.sh\" layout \"$d\" '" +
                                layout + "'";
    return runUnixShell(command, timeoutMs);
}

std::vector<RECT> systemMonitorRects() {
    std::vector<RECT> rects;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitor, reinterpret_cast<LPARAM>(&rects));
    return rects;
}

bool waitForMonitorRect(const RECT& rect, DWORD timeoutMs) {
    return waits::pollUntil(
        [&] {
            for (const RECT& found : systemMonitorRects()) {
                if (EqualRect(&found, &rect)) {
                    return true;
                }
            }
            return false;
        },
        timeoutMs, waits::sleepFor, 100);
}

void announceDisplayChange() {
    HDC screen = GetDC(nullptr);
    const int bitsPerPixel = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    SendMessageTimeoutA(HWND_BROADCAST, WM_DISPLAYCHANGE, static_cast<WPARAM>(bitsPerPixel),
                        MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)),
                        SMTO_ABORTIFHUNG, 2000, nullptr);
}

}  // namespace driver
