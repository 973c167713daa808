// Reading the per-device arrays. Any thread.
#include "state/device_slots.h"

int32_t screenOfMouse(int32_t mouse) {
    return isValidIndex(mouse) ? onScreen[mouse].load() : -1;
}
