// The macro-key table. Stateless; any thread.
#include "support/macro_keys.h"

namespace {

// Index 0 is "None."; then A-Z, 1-9, 0, ` - = [ ] ; ' # , . /
constexpr int32_t MACRO_KEY_CODES[MACRO_KEY_CHOICES] = {
    0,   'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K',  'L', 'M', 'N', 'O',
    'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '1',  '2', '3', '4', '5',
    '6', '7', '8', '9', '0', '`', '-', '=', '[', ']', ';', '\'', '#', ',', '.', '/',
};

}  // namespace

// Code 0 gives "None." at once. Any other code is found by a linear search from index 1, so an
// unknown code also gives 0; for example 'A' is at index 1 and '0' at index 36.
int32_t getComboOptionFromKeycode(int32_t code) {
    if (code == 0) {
        return 0;
    }
    for (int32_t index = 1; index < MACRO_KEY_CHOICES; ++index) {
        if (MACRO_KEY_CODES[index] == code) {
            return index;
        }
    }
    return 0;
}

// Indices below 1 or from 48 up give 0, as "None." does, so every index from 0 to 47 maps back to
// itself through getComboOptionFromKeycode.
int32_t getKeycodeFromComboOption(int32_t index) {
    if (index < 1 || index >= MACRO_KEY_CHOICES) {
        return 0;
    }
    return MACRO_KEY_CODES[index];
}
