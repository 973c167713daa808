// The tray icon, its hidden window and its menu. Main thread; the icon is also added and
// removed from the configuration thread and at shutdown.
#pragma once

#include <windows.h>

// The icon's callback message; lParam carries the mouse message.
constexpr UINT WM_TRAY_ICON_CALLBACK = WM_USER + 1;
// The one-shot timer on the tray window that adds the icon after start-up.
constexpr UINT_PTR TRAY_ICON_TIMER_ID = 99;

LRESULT CALLBACK TrayIconWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Adds the tray icon (a refusal by the shell is ignored) and ends the start-up timer.
void showTrayIcon();
// The start-up timer's procedure: the same as showTrayIcon().
VOID CALLBACK showTrayIcon(HWND window, UINT message, UINT_PTR timerId, DWORD time);
void removeTrayIcon();
