// The tray icon, its hidden window and its menu. Main thread.
#pragma once

#include <windows.h>

LRESULT CALLBACK TrayIconWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Timer procedure that adds the tray icon after start-up.
VOID CALLBACK showTrayIcon(HWND window, UINT message, UINT_PTR timerId, DWORD time);
void removeTrayIcon();
