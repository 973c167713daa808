// Showing, moving and hiding windows that never take focus. Any thread: a call from another
// thread than the window's owner is posted to the owner (SWP_ASYNCWINDOWPOS) instead of
// waiting for it.
#include "support/no_activate_window_win32.h"

namespace {

constexpr UINT QUIET = SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS;

}  // namespace

HWND createNoActivateWindow(DWORD exStyle, const char* className, const char* title, DWORD style,
                            const RECT& rect, HINSTANCE instance) {
    // Created hidden: a window created visible is shown as if by SW_SHOW, which activates it.
    HWND window = CreateWindowExA(exStyle, className, title, style & ~WS_VISIBLE, rect.left,
                                  rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr,
                                  nullptr, instance, nullptr);
    if (window != nullptr && (style & WS_VISIBLE) != 0) {
        const bool topMost = (exStyle & WS_EX_TOPMOST) != 0;
        SetWindowPos(window, topMost ? HWND_TOPMOST : nullptr, 0, 0, 0, 0,
                     QUIET | SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE |
                         (topMost ? 0u : static_cast<UINT>(SWP_NOZORDER)));
    }
    return window;
}

// One call each: every window change is a round trip to the X server under Wine.
void showNoActivateAt(HWND window, const RECT& rect) {
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, QUIET | SWP_SHOWWINDOW | SWP_NOZORDER);
}

void hideNoActivate(HWND window) {
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 QUIET | SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void parkNoActivate(HWND window, POINT point) {
    SetWindowPos(window, HWND_TOPMOST, point.x, point.y, 0, 0, QUIET | SWP_HIDEWINDOW | SWP_NOSIZE);
}
