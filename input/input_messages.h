// Private messages between the program's threads and windows (WM_APP is 0x8000).
#pragma once

#include <cstdint>

constexpr unsigned int WM_APP_BASE = 0x8000;
// To the main thread: a pointer move (wParam x, lParam y) or, with the special values below,
// a request to reset hooks and listeners.
constexpr unsigned int WM_MAIN_THREAD_REQUEST = WM_APP_BASE;
constexpr intptr_t SPECIAL_MESSAGE_WPARAM = -999999;
constexpr intptr_t SPECIAL_MESSAGE_RESET_HOOKS = -999998;
// Destroys a ghost-pointer, notification or overlay window from its own thread.
constexpr unsigned int WM_DESTROY_OWN_WINDOW = WM_APP_BASE + 1;
// To the mouse listener window: create the two ghost-pointer windows of mouse wParam.
constexpr unsigned int WM_CREATE_GHOST_POINTERS = WM_APP_BASE + 3;
// To the mouse listener window: install the low-level mouse hook on the mouse-input thread.
constexpr unsigned int WM_INSTALL_MOUSE_HOOK = WM_APP_BASE + 4;
