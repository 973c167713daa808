// Stand-in for the tray icon and its window procedure until the tray lands: the hidden tray
// window only ends the main loop when it is destroyed. Main thread.
#include "engine/engine_calls_win32.h"

LRESULT CALLBACK TrayIconWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

VOID CALLBACK showTrayIcon(HWND window, UINT, UINT_PTR timerId, DWORD) {
    KillTimer(window, timerId);
}

void removeTrayIcon() {}
