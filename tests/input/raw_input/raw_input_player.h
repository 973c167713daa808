// Builders of raw-input records for tests that play several mice, keyboards and touch
// digitizers without a system: each builder gives the record that WM_INPUT would carry.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "input/raw_input/raw_input_processing.h"
#include "input/raw_input/raw_input_record.h"

namespace raw {

// A device as the raw-input system names it.
struct Device {
    DeviceHandle handle;
    std::string name;
};

inline Device device(uintptr_t handle, std::string name) {
    return Device{reinterpret_cast<DeviceHandle>(handle), std::move(name)};
}

inline RawInputRecord recordOf(RawInputKind kind, const Device& from) {
    RawInputRecord record;
    record.kind = kind;
    record.device = from.handle;
    record.deviceName = from.name;
    record.deviceInfoReadable = from.handle != nullptr;
    return record;
}

inline RawInputRecord mouseMove(const Device& from, int32_t dx, int32_t dy) {
    RawInputRecord record = recordOf(RawInputKind::Mouse, from);
    record.mouse.lastX = dx;
    record.mouse.lastY = dy;
    return record;
}

// Absolute input in the system's 0..65535 range over the primary screen (or virtual desktop).
inline RawInputRecord mouseAbsolute(const Device& from, int32_t x, int32_t y,
                                    bool virtualDesktop = false) {
    RawInputRecord record = mouseMove(from, x, y);
    record.mouse.flags = static_cast<uint16_t>(
        RawMouseMove::MOVE_ABSOLUTE | (virtualDesktop ? RawMouseMove::MOVE_VIRTUAL_DESKTOP : 0));
    return record;
}

inline RawInputRecord mouseButtons(const Device& from, uint16_t buttonFlags,
                                   int16_t wheelDelta = 0) {
    RawInputRecord record = recordOf(RawInputKind::Mouse, from);
    record.mouse.buttonFlags = buttonFlags;
    record.mouse.buttonData = wheelDelta;
    return record;
}

// A key press (down) or release (up); extended keys carry RawKey::KEY_E0.
inline RawInputRecord key(const Device& from, uint16_t virtualKey, bool down, uint16_t makeCode = 0,
                          bool extended = false) {
    RawInputRecord record = recordOf(RawInputKind::Keyboard, from);
    record.keyboard.virtualKey = virtualKey;
    record.keyboard.makeCode = makeCode;
    record.keyboard.flags = static_cast<uint16_t>((down ? RawKey::KEY_MAKE : RawKey::KEY_BREAK) |
                                                  (extended ? RawKey::KEY_E0 : 0));
    record.keyboard.message = down ? 0x0100u : 0x0101u;  // WM_KEYDOWN, WM_KEYUP
    return record;
}

// Digitizer reports, each of `reportSize` bytes: report id in byte 0, tip switch in bit 0 of
// byte 1.
inline RawInputRecord touchReports(const Device& from,
                                   const std::vector<std::pair<uint8_t, bool>>& contacts,
                                   uint32_t reportSize = 8) {
    RawInputRecord record = recordOf(RawInputKind::Hid, from);
    record.hid.reportSize = reportSize;
    record.hid.reportCount = static_cast<uint32_t>(contacts.size());
    record.hid.reports.assign(static_cast<size_t>(reportSize) * contacts.size(), 0);
    for (size_t i = 0; i < contacts.size(); ++i) {
        record.hid.reports[i * reportSize] = contacts[i].first;
        record.hid.reports[i * reportSize + 1] = contacts[i].second ? 1 : 0;
    }
    return record;
}

inline RawInputRecord touch(const Device& from, uint8_t reportId, bool tipDown) {
    return touchReports(from, {{reportId, tipDown}});
}

// Plays records through the program's raw-input processing, in order.
inline void play(const std::vector<RawInputRecord>& records) {
    for (const auto& record : records) {
        processRawInputRecord(record);
    }
}

}  // namespace raw
