// The tray icon and the hidden tray window. Main thread.
#include "ui/tray_win32.h"

#include "monitors/screens.h"

// Not built yet: the tray window re-reads the monitors on a display change and ends the main loop
// when destroyed.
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

// Not built yet: no icon is added.
VOID CALLBACK showTrayIcon(HWND window, UINT, UINT_PTR timerId, DWORD) {
    KillTimer(window, timerId);
}

// Not built yet: there is no icon to remove.
void removeTrayIcon() {}
