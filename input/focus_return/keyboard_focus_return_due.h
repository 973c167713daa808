// The focus return of a key press with several keyboards. The low-level hook holds no key then:
// Windows makes no raw input for a key a low-level hook swallowed, and a key sent again has no
// device, so its keyboard could no longer decide where it goes. The hook notes the focus return
// as due for the one key it saw, with the facts of that moment (the hook's state changes with
// the next pointer move); the keyboard-input thread takes it with that key's raw input and
// applies the focus return's rules to the key's own keyboard's window. Plain logic; the hook's
// thread notes, the keyboard-input thread takes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "support/geometry.h"

// A due focus return counts only for the raw input of its key read this long after the hook
// saw it: the keyboard-input thread may be waiting for a copy's window meanwhile. A key that
// makes no raw input (the listener is off) leaves it to no later key.
inline constexpr int64_t KEYBOARD_FOCUS_RETURN_DUE_MS = 1000;

struct KeyboardFocusReturnDue {
    uint16_t virtualKey = 0;
    int64_t notedMs = 0;  // ms of getTimeMillis
    bool lastMoveWasPen = false;
    bool foregroundChangeEventOccurred = false;
    int32_t lastPenScreen = -1;
};

// Notes the focus return for the key. One noted before and still due stands: the first key
// press after a touch gives the focus back, the ones typed before its raw input is read do not.
void noteKeyboardFocusReturnDue(const KeyboardFocusReturnDue& due);
// The focus return due for a key-down of this key read now, taken; nothing for any other key.
std::optional<KeyboardFocusReturnDue> takeKeyboardFocusReturnDue(uint16_t virtualKey,
                                                                 int64_t nowMs);
// As at start and after Restore Defaults.
void forgetKeyboardFocusReturnDue();

// What a due focus return does with the key of a keyboard whose window is known.
enum class KeyboardFocusReturnStep {
    None,                 // the window is not on its mouse's screen: the usual rules decide
    BringWindow,          // the keyboard's window comes back with the key
    ShellKeepsFocus,      // a start menu or shell flyout is in front: the key stays there
    RememberFrontWindow,  // a touch on the mouse's own screen: the window in front becomes the
                          // keyboard's window, and the key goes there
};

// The system's facts about the keyboard's window and its mouse.
struct KeyboardFocusReturnFacts {
    bool monitorReadable = false;  // the window's monitor rectangle could be read
    PointI monitorTopLeft;
    int32_t mouse = -1;        // the keyboard's mouse
    int32_t mouseScreen = -1;  // its screen, -1 when none
    PointI mouseScreenTopLeft;
    bool dontReturnOnPenUpSameScreen = false;
    std::wstring frontClassName;
};

// The focus return's rules, as for the current mouse's window with one keyboard.
KeyboardFocusReturnStep decideKeyboardFocusReturn(const KeyboardFocusReturnDue& due,
                                                  const KeyboardFocusReturnFacts& facts);
