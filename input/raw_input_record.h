// One raw-input event as plain data: what WM_INPUT delivers under Windows, and what tests play
// for any number of mice, keyboards and touch digitizers. The mouse-input and keyboard-input
// threads build these from the system's records; the processing logic reads nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/handles.h"

enum class RawInputKind : uint8_t { Mouse, Keyboard, Hid };

// Button transition flags of a raw mouse report (one bit per transition).
namespace RawMouseButton {
constexpr uint16_t LEFT_DOWN = 0x0001;
constexpr uint16_t LEFT_UP = 0x0002;
constexpr uint16_t RIGHT_DOWN = 0x0004;
constexpr uint16_t RIGHT_UP = 0x0008;
constexpr uint16_t MIDDLE_DOWN = 0x0010;
constexpr uint16_t MIDDLE_UP = 0x0020;
constexpr uint16_t BUTTON_4_DOWN = 0x0040;
constexpr uint16_t BUTTON_4_UP = 0x0080;
constexpr uint16_t BUTTON_5_DOWN = 0x0100;
constexpr uint16_t BUTTON_5_UP = 0x0200;
constexpr uint16_t WHEEL = 0x0400;
constexpr uint16_t HWHEEL = 0x0800;
}  // namespace RawMouseButton

// Movement flags of a raw mouse report.
namespace RawMouseMove {
constexpr uint16_t MOVE_RELATIVE = 0x0000;
constexpr uint16_t MOVE_ABSOLUTE = 0x0001;
constexpr uint16_t MOVE_VIRTUAL_DESKTOP = 0x0002;
}  // namespace RawMouseMove

// Flags of a raw keyboard report.
namespace RawKey {
constexpr uint16_t KEY_MAKE = 0x0000;
constexpr uint16_t KEY_BREAK = 0x0001;  // key released
constexpr uint16_t KEY_E0 = 0x0002;     // extended key
constexpr uint16_t KEY_E1 = 0x0004;
}  // namespace RawKey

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
    // False when the three fields above were left unread (the system's mouse records: they are
    // read only for devices the program does not know yet).
    bool deviceDetailsRead = true;
    RawMouseData mouse;
    RawKeyboardData keyboard;
    RawHidData hid;
};
