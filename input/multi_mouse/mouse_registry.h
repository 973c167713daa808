// The registry of mice told apart through raw input: up to 64 mice known by their device names,
// each with its position per screen, its screen, its benchmark and its ghost pointer.
// Mouse-input thread; other threads read the registry.
#pragma once

#include <cstdint>

#include "input/mouse_input_services.h"
#include "input/raw_input/raw_input_record.h"

// The index of a registered mouse's device handle, -1 when it is not registered.
int32_t registeredMouseIndex(DeviceHandle device);

// The mouse that sent the record: its index, registering it on its first movement or left press
// when nothing speaks against it; -1 for devices that are not (or not yet) mice. Reads the
// device's name only for handles it does not know.
int32_t getCurrentRawMouse(const RawInputRecord& record, int64_t now, MouseInputServices& services);

// The mouse's remembered position on the screen becomes the screen's default point.
void setDefaultMousePosition(int mouse, int screen);

// Forgets the buttons every registered mouse holds.
void resetMouseBitFlags();

// Some registered mouse other than `mouse` holds a button (-1: any registered mouse).
bool otherMouseHoldsButton(int32_t mouse);
