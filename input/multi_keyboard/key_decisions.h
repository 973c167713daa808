// Whether a key-down must be redirected to its keyboard's window, and the inputs that redirect
// it. Keyboard-input thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/multi_keyboard/keyboard_input_services.h"

// Caps Lock, Num Lock and Scroll Lock: never swallowed, never re-sent.
bool isLockKey(uint16_t virtualKey);

// Whether a key-down of keyboard k must be redirected. Also moves currentFocusedMouse to the
// current mouse when focus follows the mouse.
bool keyboardNeedsSimulatedEvent(int keyboard);

// The key a redirect re-sends, as the raw record gave it.
struct RedirectedKey {
    uint16_t virtualKey = 0;
    uint16_t makeCode = 0;
    bool extended = false;
};

// Lock presses that turn the system's lock states from `shown` to `wanted` (Caps, Num, Scroll,
// each down and up, marked as the program's own), then the key's press. A lock key itself is
// not re-sent: the hardware press already toggles it once.
std::vector<KeyInput> redirectInputs(const LockStates& shown, const LockStates& wanted,
                                     const RedirectedKey& key);

// The release of a re-sent key, sent once the user released it.
KeyInput releaseInput(const RedirectedKey& key);

// Keys typed into these windows are not re-sent (the system's own input surfaces).
bool refusesRedirectedKeys(const std::wstring& foregroundClassName);
