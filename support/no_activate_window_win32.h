// Windows shown without taking focus: the ghost pointers, the listener windows, notifications
// and the pairing overlay. They are never activated, and showing, moving or hiding one never
// waits for the thread that owns it. Any thread.
//
// An activated window is one the window manager must look after; under Wine on an X server
// without a window manager every later move or hide of such a window waits 2 s for an answer
// that never comes, and a low-level hook that waits that long loses its event.
#pragma once

#include <windows.h>

// CreateWindowExA for a top-level window; a WS_VISIBLE style is shown without activating it,
// at the top of the top-most band when the extended style holds WS_EX_TOPMOST.
HWND createNoActivateWindow(DWORD exStyle, const char* className, const char* title, DWORD style,
                            const RECT& rect, HINSTANCE instance);
// Shows the window at the rectangle (left, top, right, bottom); z-order unchanged.
void showNoActivateAt(HWND window, const RECT& rect);
// Hides the window where it stands.
void hideNoActivate(HWND window);
// Moves the window to the point as top-most, keeping its size, and hides it.
void parkNoActivate(HWND window, POINT point);
