// The focus return of a key press with several keyboards, on the keyboard-input thread: the
// low-level hook noted it as due for the key (keyboard_focus_return_due.h); here the key's own
// keyboard's window and mouse meet the focus return's rules.
#pragma once

#include <cstdint>

#include "input/focus_return/keyboard_focus_return_due.h"
#include "input/multi_keyboard/keyboard_input_services.h"

// What the focus return does with keyboard k's key. BringWindow only when the keyboard's window
// lacks the focus. After a touch on the mouse's own screen the window in front becomes the
// keyboard's window (its mouse's, or its own when it has no mouse) before the key is decided.
KeyboardFocusReturnStep applyKeyboardFocusReturn(int32_t k, const KeyboardFocusReturnDue& due,
                                                 KeyboardInputServices& services);
