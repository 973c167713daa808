// Reading raw-input device names from the system. Any thread.
#include <windows.h>

#include <vector>

#include "support/device_names.h"

// Queries the size first with no buffer, which on success returns 0 and sets length to the name's
// size counting its NUL; the name is then read into a buffer of that size, and any failed call or
// zero size gives the empty name.
std::string readRawInputDeviceName(DeviceHandle device) {
    UINT length = 0;
    if (GetRawInputDeviceInfoA(static_cast<HANDLE>(device), RIDI_DEVICENAME, nullptr, &length) !=
            0 ||
        length == 0) {
        return std::string();
    }
    std::vector<char> buffer(length + 1, '\0');
    UINT capacity = length;
    const UINT copied = GetRawInputDeviceInfoA(static_cast<HANDLE>(device), RIDI_DEVICENAME,
                                               buffer.data(), &capacity);
    if (copied == static_cast<UINT>(-1) || copied > length) {
        return std::string();
    }
    // Cut at the first NUL, so this name equals, as a map key, the same device's name read
    // anywhere else.
    return deviceNameFromBuffer(buffer.data(), copied);
}
