// Reading the per-device arrays of the program-wide state: which indices are valid and which
// screen a mouse is on. Plain functions; any thread.
#pragma once

#include <cstdint>

#include "engine/globals.h"

// A valid index into the per-device and per-screen arrays (0..MAX_DEVICES-1).
inline bool isValidIndex(int32_t index) {
    return index >= 0 && index < MAX_DEVICES;
}

// The screen the mouse is on (onScreen[mouse]); -1 for an invalid mouse index.
int32_t screenOfMouse(int32_t mouse);
