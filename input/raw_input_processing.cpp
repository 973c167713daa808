// Processing of keyboard raw input (mouse input: input/multi_mouse/raw_mouse_input.cpp).
// Keyboard-input thread.
#include "input/raw_input_processing.h"

// Not built yet: no key is redirected.
bool processRawKeyboardInput(const RawInputRecord&) {
    return false;
}
