// Raw input from the system as plain records. Mouse-input and keyboard-input threads.
#include "input/raw_input/raw_input_win32.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "input/raw_input/raw_input_processing.h"
#include "support/time_and_text.h"
#include "support/device_names.h"

bool rawDeviceInfoReadable(HANDLE device) {
    RID_DEVICE_INFO info{};
    info.cbSize = sizeof(info);
    UINT size = sizeof(info);
    const UINT result = GetRawInputDeviceInfoA(device, RIDI_DEVICEINFO, &info, &size);
    return result != static_cast<UINT>(-1) && result != 0;
}

namespace {

RawMouseData mouseDataOf(const RAWMOUSE& mouse) {
    RawMouseData data;
    data.flags = mouse.usFlags;
    data.buttonFlags = mouse.usButtonFlags;
    data.buttonData = static_cast<int16_t>(mouse.usButtonData);
    data.lastX = mouse.lLastX;
    data.lastY = mouse.lLastY;
    data.extraInformation = mouse.ulExtraInformation;
    return data;
}

RawKeyboardData keyboardDataOf(const RAWKEYBOARD& keyboard) {
    RawKeyboardData data;
    data.makeCode = keyboard.MakeCode;
    data.flags = keyboard.Flags;
    data.virtualKey = keyboard.VKey;
    data.message = keyboard.Message;
    data.extraInformation = keyboard.ExtraInformation;
    return data;
}

// Keeps only whole reports that were actually delivered, whatever the header claims.
RawHidData hidDataOf(const RAWINPUT& input, size_t size) {
    RawHidData data;
    const size_t offset = offsetof(RAWINPUT, data.hid.bRawData);
    const uint32_t reportSize = input.data.hid.dwSizeHid;
    if (size <= offset || reportSize == 0) {
        return data;
    }
    const size_t available = (size - offset) / reportSize;
    const size_t count = std::min<size_t>(input.data.hid.dwCount, available);
    data.reportSize = reportSize;
    data.reportCount = static_cast<uint32_t>(count);
    data.reports.resize(count * reportSize);
    if (!data.reports.empty()) {
        std::memcpy(data.reports.data(), input.data.hid.bRawData, data.reports.size());
    }
    return data;
}

}  // namespace

RawInputRecord recordFromRawInput(const RAWINPUT& input, size_t size, uintptr_t messageExtraInfo) {
    RawInputRecord record;
    record.device = input.header.hDevice;
    if (input.header.dwType == RIM_TYPEMOUSE) {
        // Every mouse event passes here: the details cost system calls and are read on demand.
        record.kind = RawInputKind::Mouse;
        record.mouse = mouseDataOf(input.data.mouse);
        record.deviceDetailsRead = false;
        return record;
    }
    record.messageExtraInfo = messageExtraInfo;
    if (input.header.dwType == RIM_TYPEKEYBOARD) {
        // Every key of every application waits for this path: the name is read only for a
        // handle the program does not know yet.
        record.kind = RawInputKind::Keyboard;
        record.keyboard = keyboardDataOf(input.data.keyboard);
        record.deviceDetailsRead = false;
        return record;
    }
    if (record.device != nullptr) {
        record.deviceName = readRawInputDeviceName(record.device);
        record.deviceInfoReadable = rawDeviceInfoReadable(input.header.hDevice);
    }
    record.kind = RawInputKind::Hid;
    record.hid = hidDataOf(input, size);
    return record;
}

std::optional<RawInputRecord> readRawInputRecord(HRAWINPUT input) {
    UINT size = 0;
    if (GetRawInputData(input, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0 ||
        size < sizeof(RAWINPUTHEADER)) {
        return std::nullopt;
    }
    // RAWINPUT holds pointers: keep the buffer aligned for them. Every mouse and keyboard
    // record fits in the fixed buffer, so the hot path allocates nothing; only a digitizer's
    // longer reports take the heap.
    constexpr size_t FIXED_WORDS = sizeof(RAWINPUT) / sizeof(uint64_t) + 1;
    uint64_t fixed[FIXED_WORDS] = {};
    std::vector<uint64_t> large;
    uint64_t* buffer = fixed;
    if (size > sizeof(RAWINPUT)) {
        large.resize((size + sizeof(uint64_t) - 1) / sizeof(uint64_t) + FIXED_WORDS);
        buffer = large.data();
    }
    UINT read = size;
    if (GetRawInputData(input, RID_INPUT, buffer, &read, sizeof(RAWINPUTHEADER)) != size) {
        return std::nullopt;
    }
    const auto* raw = reinterpret_cast<const RAWINPUT*>(buffer);
    const uintptr_t extraInfo =
        raw->header.dwType == RIM_TYPEMOUSE ? 0 : static_cast<uintptr_t>(GetMessageExtraInfo());
    return recordFromRawInput(*raw, size, extraInfo);
}

int64_t millisOfMessageTime(DWORD messageTime) {
    // Tick counts wrap: the difference in DWORDs is the message's age.
    const DWORD age = GetTickCount() - messageTime;
    return getTimeMillis() - static_cast<int64_t>(age);
}

LRESULT processRawInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<RawInputRecord> record = readRawInputRecord(reinterpret_cast<HRAWINPUT>(lParam));
    // Only keys are told apart by when they were typed; the mouse path pays nothing for it.
    if (record && record->kind == RawInputKind::Keyboard) {
        record->eventMs = millisOfMessageTime(static_cast<DWORD>(GetMessageTime()));
    }
    if (record) {
        processRawInputRecord(*record);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
