// Private window and thread messages of the input engine (WM_APP = 0x8000). Plain values, so
// that logic and Win32 files share them.
#pragma once

#include <cstdint>

// To the main thread: a pointer move (wParam x, lParam y) or, with the special values below,
// a request to reset hooks and listeners.
constexpr uint32_t WM_MAIN_THREAD_REQUEST = 0x8000;
constexpr intptr_t SPECIAL_MESSAGE_WPARAM = -999999;
constexpr intptr_t SPECIAL_MESSAGE_RESET_HOOKS = -999998;
// Destroys a ghost-pointer, notification or overlay window (posted to the window).
constexpr uint32_t WM_DESTROY_OWN_WINDOW = 0x8001;
// To the mouse-input window: create the ghost-pointer windows of mouse wParam.
constexpr uint32_t WM_CREATE_GHOST_POINTERS = 0x8003;
// To the mouse-input window: install the low-level mouse hook on its thread.
constexpr uint32_t WM_INSTALL_MOUSE_HOOK = 0x8004;
