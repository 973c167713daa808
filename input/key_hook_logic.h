// The low-level keyboard hook's work for one event: the screen-switch and on/off macros, focus
// return on the first key press after a touch, the window brought up by keyboard switching,
// lock-key states and the keyboard watchdog. Works on the program-wide state; the system comes
// in through KeyHookServices. Main thread (the hook's thread).
#pragma once

#include <cstdint>

#include "input/key_hook_services.h"

constexpr uintptr_t HOOK_KEYDOWN = 0x0100;
constexpr uintptr_t HOOK_KEYUP = 0x0101;
constexpr uintptr_t HOOK_SYSKEYDOWN = 0x0104;
constexpr uintptr_t HOOK_SYSKEYUP = 0x0105;
constexpr uint32_t HOOK_FLAG_ALTDOWN = 0x20;  // LLKHF_ALTDOWN

// The hook's record in plain form.
struct KeyHookEvent {
    uint32_t virtualKey = 0;
    uint32_t flags = 0;
    uint64_t extraInfo = 0;
};

enum class KeyVerdict { Pass, Swallow };

// `action` is false for hook codes other than HC_ACTION, which are only passed on.
KeyVerdict handleKeyHookEvent(bool action, uintptr_t message, const KeyHookEvent& event,
                              KeyHookServices& services);
