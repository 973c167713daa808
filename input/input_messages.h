// Private messages between the program's threads and windows (WM_APP is 0x8000).
#pragma once

constexpr unsigned int WM_APP_BASE = 0x8000;
// Destroys a ghost-pointer, notification or overlay window from its own thread.
constexpr unsigned int WM_DESTROY_OWN_WINDOW = WM_APP_BASE + 1;
// To the mouse listener window: create the two ghost-pointer windows of mouse wParam.
constexpr unsigned int WM_CREATE_GHOST_POINTERS = WM_APP_BASE + 3;
// To the mouse listener window: install the low-level mouse hook on the mouse-input thread.
constexpr unsigned int WM_INSTALL_MOUSE_HOOK = WM_APP_BASE + 4;
