// Tip-state tracking of HID touch digitizers: each report's contact state is stored per device
// and report id, and a contact is acted on from its second report on. Mouse-input thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

// What a report means for the contact it belongs to.
enum class HidTipStep {
    None,      // first report of a contact, a report while up, or a report too short to read
    Held,      // stored down, tip still down
    Released,  // stored down, tip now up
};

// "<device handle as unsigned decimal>_<report id>", e.g. "1234567_1".
std::string hidTouchKey(uint64_t deviceHandle, uint8_t reportId);

// Byte 0 is the report id, bit 0 of byte 1 the tip switch. Reports shorter than 2 bytes are
// ignored and change nothing.
HidTipStep trackHidReport(std::unordered_map<std::string, bool>& states, uint64_t deviceHandle,
                          const uint8_t* report, size_t size);

// The reports of one raw HID block: count reports of sizeHid bytes each, read from data of
// dataSize bytes. Reports that do not lie wholly inside the data are not visited.
template <typename Visit>
void forEachHidReport(const uint8_t* data, size_t dataSize, uint32_t sizeHid, uint32_t count,
                      Visit&& visit) {
    if (data == nullptr || sizeHid == 0) {
        return;
    }
    const size_t whole = dataSize / sizeHid;
    const size_t n = count < whole ? count : whole;
    for (size_t i = 0; i < n; ++i) {
        visit(data + i * sizeHid, static_cast<size_t>(sizeHid));
    }
}
