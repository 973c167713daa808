// Stand-in for the tray icon and its window procedure until the tray lands: the hidden tray
// window re-reads the monitors when the display changes and ends the main loop when it is
// destroyed. Main thread.
#include "engine/engine_calls_win32.h"
#include "monitors/screens.h"

LRESULT CALLBACK TrayIconWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DISPLAYCHANGE) {
        checkMonitors();
        return 0;
    }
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
