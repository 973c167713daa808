// Turning the system's raw input into plain records. Mouse-input and keyboard-input threads.
#pragma once

#include <windows.h>

#include <optional>

#include "input/raw_input/raw_input_record.h"

// The device's information (RIDI_DEVICEINFO) can be read.
bool rawDeviceInfoReadable(HANDLE device);
// Reads the raw input behind a WM_INPUT handle; nothing when it cannot be read whole.
std::optional<RawInputRecord> readRawInputRecord(HRAWINPUT input);
// The time of a message (its tick count) as ms of getTimeMillis.
int64_t millisOfMessageTime(DWORD messageTime);
// The record of a raw-input block of `size` bytes, with the device's name and the extra
// information of the message that carried it.
RawInputRecord recordFromRawInput(const RAWINPUT& input, size_t size, uintptr_t messageExtraInfo);
// WM_INPUT of the listener windows: processes the record, then the default procedure.
LRESULT processRawInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
