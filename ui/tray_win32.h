// The tray icon, its hidden window and its menu. Main thread; the icon is also added and
// removed from the configuration thread and at shutdown.
#pragma once

#include <windows.h>

// The icon's callback message, WM_TRAY_ICON_CALLBACK, and "TaskbarCreated" are in the table of
// messages that other processes send to Corvane's windows.
#include "support/cross_process_messages.h"

// The timer on the tray window that adds the icon after start-up, and again after a failed add
// (tray_retry.h).
constexpr UINT_PTR TRAY_ICON_TIMER_ID = 99;

LRESULT CALLBACK TrayIconWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Adds the tray icon while show_tray_icon is on: the attempt runs on a task of its own, and after
// a failed add the timer tries again. From another thread than the tray window's, asks that
// thread to do it.
void showTrayIcon();
// The start-up timer's procedure: the same as showTrayIcon().
VOID CALLBACK showTrayIcon(HWND window, UINT message, UINT_PTR timerId, DWORD time);
// Removes the icon; show_tray_icon switched on again adds it again.
void removeTrayIcon();
// Removes the icon at shutdown: no add attempt, queued or repeated, adds it after this.
void removeTrayIconForGood();
