// Driver verbs: finding windows and injecting pointer input.
#include "tests/driver/driver.h"

namespace driver {

HWND waitForWindow(const std::string& className, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        HWND window = FindWindowA(className.c_str(), nullptr);
        if (window != nullptr || GetTickCount64() >= deadline) {
            return window;
        }
        Sleep(50);
    }
}

bool waitForNoWindow(const std::string& className, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (FindWindowA(className.c_str(), nullptr) != nullptr) {
        if (GetTickCount64() >= deadline) {
            return false;
        }
        Sleep(50);
    }
    return true;
}

namespace {

void sendMouse(DWORD flags, int dx, int dy, ULONG_PTR extraInfo) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    input.mi.dwExtraInfo = extraInfo;
    SendInput(1, &input, sizeof(input));
}

}  // namespace

void injectMouseMove(int x, int y, ULONG_PTR extraInfo) {
    // Absolute coordinates over the whole virtual desktop, normalised to 0..65535.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    const int nx = static_cast<int>(((x - left) * 65535.0 + width / 2) / (width - 1));
    const int ny = static_cast<int>(((y - top) * 65535.0 + height / 2) / (height - 1));
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, nx, ny, extraInfo);
}

void injectMouseButton(bool down, ULONG_PTR extraInfo) {
    sendMouse(down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP, 0, 0, extraInfo);
}

POINT cursorPosition() {
    POINT point{};
    GetCursorPos(&point);
    return point;
}

}  // namespace driver
