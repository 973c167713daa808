// Raw-input device names as the program keys them: the system reports a name's length with its
// terminating NUL, and a buffer of that length holds the NUL too. Every name is read through
// deviceNameFromBuffer, so names compare equal as map keys everywhere. Any thread.
#pragma once

#include <cstddef>
#include <string>

#include "support/handles.h"

// The name held in a buffer of the given size, cut at its first NUL.
std::string deviceNameFromBuffer(const char* buffer, size_t size);

// The device name of a raw-input device handle from the system (Windows builds); empty when
// unreadable.
std::string readRawInputDeviceName(DeviceHandle device);
