// A typing application for the keyboard-hook library's tests (never shipped): a window that
// takes the focus and appends every key message it receives to the file named on its command
// line, one line each ("down <vk>", "up <vk>", "char <code>"), and once the library is mapped
// into it, "library <path>". Before taking a message from its queue it looks at it without
// removing it, as many applications do, so the hook is also called with HC_NOREMOVE.
// Ends on WM_CLOSE, or after 50 s at the latest.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr char WINDOW_CLASS[] = "CvnKeyTarget";
constexpr DWORD LONGEST_LIFE_MS = 50000;
std::wstring recordPath;
bool libraryReported = false;

void appendLine(const std::string& line) {
    FILE* file = _wfopen(recordPath.c_str(), L"ab");
    if (file != nullptr) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

void reportLibrary() {
    HMODULE library = GetModuleHandleW(L"CorvaneHelper.dll");
    if (libraryReported || library == nullptr) {
        return;
    }
    char path[MAX_PATH] = {};
    GetModuleFileNameA(library, path, MAX_PATH);
    appendLine(std::string("library ") + path);
    libraryReported = true;
}

// "key <vk> scan <scan code> extended <0|1> extra <extra information in hex>" of a key press.
std::string keyDetails(WPARAM key, LPARAM flags) {
    char extra[32] = {};
    std::snprintf(extra, sizeof(extra), "%llx",
                  static_cast<unsigned long long>(static_cast<ULONG_PTR>(GetMessageExtraInfo())));
    return "key " + std::to_string(key) + " scan " + std::to_string((flags >> 16) & 0xFF) +
           " extended " + std::to_string((flags >> 24) & 1) + " extra " + extra;
}

LRESULT CALLBACK TargetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            reportLibrary();
            appendLine("down " + std::to_string(wParam));
            appendLine(keyDetails(wParam, lParam));
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            reportLibrary();
            appendLine("up " + std::to_string(wParam));
            return 0;
        case WM_CHAR:
            appendLine("char " + std::to_string(wParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    recordPath = arguments;
    if (!recordPath.empty() && recordPath.front() == L'"') {
        recordPath = recordPath.substr(1, recordPath.find(L'"', 1) - 1);
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TargetWindowProc;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    windowClass.lpszClassName = WINDOW_CLASS;
    RegisterClassA(&windowClass);
    HWND window =
        CreateWindowExA(0, WINDOW_CLASS, "Typing target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300,
                        300, 400, 300, nullptr, nullptr, instance, nullptr);
    SetForegroundWindow(window);
    SetFocus(window);
    appendLine("ready");

    const ULONGLONG end = GetTickCount64() + LONGEST_LIFE_MS;
    MSG message;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) {
            break;
        }
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT,
                                    MWMO_INPUTAVAILABLE);
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            continue;
        }
        if (message.message == WM_QUIT) {
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
