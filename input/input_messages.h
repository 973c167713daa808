// Private messages to the mouse listener window (the shared ones are in thread_messages.h).
#pragma once

#include "engine/thread_messages.h"

// The keyboard-hook library's question is WM_APP_BASE + 2 (support/cross_process_messages.h).
// To the mouse listener window: create the two ghost-pointer windows of mouse wParam.
constexpr uint32_t WM_CREATE_GHOST_POINTERS = WM_APP_BASE + 3;
// To the mouse listener window: install the low-level mouse hook on the mouse-input thread.
constexpr uint32_t WM_INSTALL_MOUSE_HOOK = WM_APP_BASE + 4;
