// Private messages to the listener windows (the shared ones are in thread_messages.h). None is
// admitted from other processes.
#pragma once

#include "state/thread_messages.h"

// The keyboard-hook library's question is WM_APP_BASE + 2 (support/cross_process_messages.h).
// To the mouse listener window: create the two ghost-pointer windows of mouse wParam.
constexpr uint32_t WM_CREATE_GHOST_POINTERS = WM_APP_BASE + 3;
// To the mouse listener window: install the low-level mouse hook on the mouse-input thread.
constexpr uint32_t WM_INSTALL_MOUSE_HOOK = WM_APP_BASE + 4;
// To the mouse listener window, posted last by each set-up of it (after its raw input and the
// request for its hook): the window then shows that it listens (see window_names.h).
constexpr uint32_t WM_MOUSE_LISTENER_SET_UP = WM_APP_BASE + 7;
// To the keyboard listener window: install (wParam 1) or remove (wParam 0) the keyboard-hook
// library's hook on the keyboard-input thread, so that it lives as long as that thread.
constexpr uint32_t WM_KEY_HOOK_LIBRARY = WM_APP_BASE + 5;
// The keyboard listener window's timer for the next attempt at a refused keyboard-hook library
// hook.
constexpr uintptr_t KEY_HOOK_RETRY_TIMER_ID = 1;
// To a ghost-pointer window: show or hide the ghost of mouse wParam as the mouse hook asked last
// (the hook leaves the window work to its thread's message loop).
constexpr uint32_t WM_APPLY_GHOST_VISIBILITY = WM_APP_BASE + 16;
// To the keyboard listener window: apply the rule for keyboard raw input against the window in
// front, on the keyboard-input thread. Posted whenever something that decides it changes.
constexpr uint32_t WM_CHECK_KEYBOARD_LISTENER = WM_APP_BASE + 6;
