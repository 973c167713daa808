// The low-level keyboard hook's work for one event: the screen-switch and on/off macros, focus
// return on the first key press after a touch, the window brought up by keyboard switching,
// lock-key states and the keyboard watchdog. Works on the program-wide state; the system comes
// in through KeyHookServices. Main thread (the hook's thread).
#pragma once

#include <cstdint>

#include "input/hooks/key_hook_services.h"
#include "support/windows_values.h"

// The hook's record in plain form.
struct KeyHookEvent {
    uint32_t virtualKey = 0;
    uint32_t scanCode = 0;
    uint32_t flags = 0;
    uint64_t extraInfo = 0;
};

enum class KeyVerdict { Pass, Swallow };

// `action` is false for hook codes other than HC_ACTION, which are only passed on.
KeyVerdict handleKeyHookEvent(bool action, uintptr_t message, const KeyHookEvent& event,
                              KeyHookServices& services);
// Forgets a key released while Alt was held, as at start and after Restore Defaults.
void forgetSystemKeyRelease();
