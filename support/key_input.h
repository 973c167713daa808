// One keyboard input to inject, in plain form: the keys a redirect sends to another window and
// the keys a focus return sends again. Any thread.
#pragma once

#include <cstdint>

struct KeyInput {
    uint16_t virtualKey = 0;
    uint16_t scanCode = 0;
    bool keyUp = false;
    bool extended = false;
    uint64_t extraInfo = 0;
};
