// Messages between the program's threads and windows, with the requests the main thread serves.
#pragma once

#include <cstdint>

#include "support/windows_values.h"

// Posted to the main thread: a pointer move (wParam x, lParam y) or a special request.
constexpr uint32_t WM_MAIN_THREAD_REQUEST = WM_APP_BASE;
// Destroys a ghost-pointer, notification or overlay window from its own thread.
constexpr uint32_t WM_DESTROY_OWN_WINDOW = WM_APP_BASE + 1;
constexpr int32_t SPECIAL_MESSAGE_WPARAM = -999999;
constexpr int32_t SPECIAL_MESSAGE_RESET_HOOKS = -999998;
// Hooks that only their installing thread may remove are removed there when another thread
// pauses the program.
constexpr int32_t SPECIAL_MESSAGE_PAUSE_HOOKS = -999997;
// Window placement switched on or off in the configuration window: its WinEvent hooks are
// installed and removed by the main thread, which lives as long as the program.
constexpr int32_t SPECIAL_MESSAGE_PLACEMENT_HOOKS_ON = -999996;
constexpr int32_t SPECIAL_MESSAGE_PLACEMENT_HOOKS_OFF = -999995;
// An input thread left its message loop while the program runs: start it again.
constexpr int32_t SPECIAL_MESSAGE_MOUSE_LISTENER_ENDED = -999994;
constexpr int32_t SPECIAL_MESSAGE_KEYBOARD_LISTENER_ENDED = -999993;

// Posted to the configuration window; wParam is one of the commands below.
constexpr uint32_t WM_GUI_COMMAND = WM_USER_BASE;
// Set the on/off switch from programPaused.
constexpr int32_t GUI_COMMAND_UPDATE_SWITCH = 11;
// Restore the configuration window (also when another of its windows hid it) and bring it in
// front, on its own thread.
constexpr int32_t GUI_COMMAND_RESTORE = 12;

// Resets of hooks and listeners are at least this far apart.
constexpr int64_t HOOK_RESET_INTERVAL_MS = 10000;
