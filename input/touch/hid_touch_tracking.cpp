// Tip-state tracking of HID touch digitizers. Mouse-input thread.
#include "input/touch/hid_touch_tracking.h"

// A contact is keyed by both device handle and report id, so the same report id on two digitizers
// is tracked as two separate contacts.
std::string hidTouchKey(uint64_t deviceHandle, uint8_t reportId) {
    return std::to_string(deviceHandle) + "_" + std::to_string(static_cast<unsigned>(reportId));
}

HidTipStep trackHidReport(std::unordered_map<std::string, bool>& states, uint64_t deviceHandle,
                          const uint8_t* report, size_t size) {
    if (report == nullptr || size < 2) {
        return HidTipStep::None;
    }
    const bool tipDown = (report[1] & 0x01) != 0;
    // operator[] inserts false for a key not seen before, so the first report of a contact always
    // yields None, even with the tip down.
    bool& stored = states[hidTouchKey(deviceHandle, report[0])];
    HidTipStep step = HidTipStep::None;
    if (stored) {
        step = tipDown ? HidTipStep::Held : HidTipStep::Released;
    }
    // The new state is stored only after the step is chosen, so the next report is compared with
    // this one.
    stored = tipDown;
    return step;
}
