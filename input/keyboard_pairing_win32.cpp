// Keyboard pairing. Keyboard-input thread and short threads.
#include "input/keyboard_pairing_win32.h"

// Not built yet: nothing is checked.
bool checkIsAnyKeyDown(bool) {
    return false;
}
