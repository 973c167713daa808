// One raw-input event as plain data: what WM_INPUT delivers under Windows, and what tests play
// for any number of mice, keyboards and touch digitizers. The mouse-input and keyboard-input
// threads build these from the system's records; the processing logic reads nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/handles.h"
#include "support/windows_values.h"

enum class RawInputKind : uint8_t { Mouse, Keyboard, Hid };

struct RawMouseData {
    uint16_t flags = RawMouseMove::MOVE_RELATIVE;
    uint16_t buttonFlags = 0;
    int16_t buttonData = 0;  // wheel delta, signed
    int32_t lastX = 0;       // relative counts, or 0..65535 for absolute input
    int32_t lastY = 0;
    uint32_t extraInformation = 0;
};

struct RawKeyboardData {
    uint16_t makeCode = 0;
    uint16_t flags = RawKey::KEY_MAKE;
    uint16_t virtualKey = 0;
    uint32_t message = 0;  // the keyboard message the event stands for (WM_KEYDOWN, ...)
    uint32_t extraInformation = 0;
};

// HID reports (touch digitizers): reportCount reports of reportSize bytes each, back to back.
// Holds only bytes that were actually delivered: reportCount * reportSize == reports.size().
struct RawHidData {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    std::vector<uint8_t> reports;
};

struct RawInputRecord {
    RawInputKind kind = RawInputKind::Mouse;
    DeviceHandle device = nullptr;  // null for input injected by software
    std::string deviceName;         // without a terminating NUL; empty when unreadable
    bool deviceInfoReadable = false;
    uintptr_t messageExtraInfo = 0;  // extra information of the message that carried it
    // When the system made the event (ms of getTimeMillis), from the message's time; 0 when
    // unknown. A record read late, behind others, still tells when it was typed.
    int64_t eventMs = 0;
    // False when the three fields above were left unread (the system's mouse records: they are
    // read only for devices the program does not know yet).
    bool deviceDetailsRead = true;
    RawMouseData mouse;
    RawKeyboardData keyboard;
    RawHidData hid;
};
