// Raw input of HID touch digitizers: each report's contact is tracked; a held contact marks a
// touch (ghost pointer, touched screen, the digitizer's name and monitor once per contact), and
// a released one starts the digitizer-to-monitor learning and, on request, the instant focus
// return. Mouse-input thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "input/mouse_input_services.h"

// One raw HID block in plain form: count reports of sizeHid bytes in data (dataSize bytes).
struct HidInputBlock {
    DeviceHandle device = nullptr;
    const std::string* deviceName = nullptr;  // the device's raw-input name, when read
    uint32_t sizeHid = 0;
    uint32_t count = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
};

// Handles every report of the block (nothing in touch-delay mode).
void processHidTouchInput(const HidInputBlock& block, MouseInputServices& services);

// A digitizer contact is held (its one-time steps have run).
bool touchContactHeld();
// The number of contacts whose tip state is tracked.
size_t trackedTouchContactCount();
// Forgets every tracked contact, as at start.
void forgetTouchContacts();
