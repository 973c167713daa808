/*
 * Tests the tip tracking of HID touch reports and the splitting of a raw block into whole reports.
 * Tracking keeps one key and one bool per device handle and report id pair in a map the caller
 * owns. It answers Held only on the second down in a row and Released on the first up after any
 * down. Short or null reports leave the map as it was.
 */
#include "input/touch/hid_touch_tracking.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint64_t DEVICE = 1234567;

// Builds a four-byte report whose first byte is the report id; down and up differ only in the
// second byte, 0x03 against 0x02, and the last two bytes are filler.
HidTipStep report(std::unordered_map<std::string, bool>& states, uint8_t id, bool down,
                  uint64_t device = DEVICE) {
    const uint8_t bytes[4] = {id, static_cast<uint8_t>(down ? 0x03 : 0x02), 0x55, 0xAA};
    return trackHidReport(states, device, bytes, sizeof bytes);
}

TEST(HidTouchTracking, KeyIsHandleAndReportIdInDecimal) {
    EXPECT_EQ(hidTouchKey(1234567, 1), "1234567_1");
    EXPECT_EQ(hidTouchKey(0xFFFFFFFFFFFFFFFFull, 255), "18446744073709551615_255");
}

TEST(HidTouchTracking, DownDownUpUpActsOnceEach) {
    std::unordered_map<std::string, bool> states;
    const std::vector<std::pair<bool, HidTipStep>> sequence = {
        {true, HidTipStep::None},
        {true, HidTipStep::Held},
        {false, HidTipStep::Released},
        {false, HidTipStep::None},
    };
    // The first down answers None, so Held needs a second down, and the second up finds the
    // contact already ended.
    for (const auto& [down, expected] : sequence) {
        EXPECT_EQ(report(states, 1, down), expected);
    }
    EXPECT_EQ(states.at("1234567_1"), false);
}

TEST(HidTouchTracking, AStrayReportDoesNothing) {
    std::unordered_map<std::string, bool> states;
    EXPECT_EQ(report(states, 1, true), HidTipStep::None);
    EXPECT_EQ(report(states, 1, false), HidTipStep::Released);  // its release still ends it
    std::unordered_map<std::string, bool> fresh;
    EXPECT_EQ(report(fresh, 2, false), HidTipStep::None);
    EXPECT_EQ(report(fresh, 2, false), HidTipStep::None);
}

TEST(HidTouchTracking, ReportIdsAndDevicesAreTrackedApart) {
    std::unordered_map<std::string, bool> states;
    EXPECT_EQ(report(states, 1, true), HidTipStep::None);
    EXPECT_EQ(report(states, 2, true), HidTipStep::None);
    // Device 99 with report id 1 makes a third key, 99_1, beside 1234567_1 and 1234567_2, so its
    // down is a first down again.
    EXPECT_EQ(report(states, 1, true, 99), HidTipStep::None);
    EXPECT_EQ(report(states, 1, true), HidTipStep::Held);
    EXPECT_EQ(report(states, 2, false), HidTipStep::Released);
    EXPECT_EQ(states.size(), 3u);
}

TEST(HidTouchTracking, ShortReportsAreIgnored) {
    std::unordered_map<std::string, bool> states;
    const uint8_t one[1] = {1};
    EXPECT_EQ(trackHidReport(states, DEVICE, one, 1), HidTipStep::None);
    EXPECT_EQ(trackHidReport(states, DEVICE, one, 0), HidTipStep::None);
    EXPECT_EQ(trackHidReport(states, DEVICE, nullptr, 8), HidTipStep::None);
    EXPECT_TRUE(states.empty());
    // A contact in progress is not ended by a short report.
    report(states, 1, true);
    EXPECT_EQ(trackHidReport(states, DEVICE, one, 1), HidTipStep::None);
    // Held here shows that the short report in between left the contact's stored state unchanged.
    EXPECT_EQ(report(states, 1, true), HidTipStep::Held);
}

TEST(HidTouchTracking, BlockVisitsOnlyWholeReportsInsideTheData) {
    const std::vector<uint8_t> data = {1, 1, 2, 1, 3, 0, 4};
    std::vector<uint8_t> ids;
    auto collect = [&](const uint8_t* r, size_t size) {
        EXPECT_EQ(size, 2u);
        ids.push_back(r[0]);
    };
    // Seven bytes in reports of two hold three whole reports at offsets 0, 2 and 4; the trailing
    // byte 4 is never visited, even when the count asks for more.
    forEachHidReport(data.data(), data.size(), 2, 3, collect);
    EXPECT_EQ(ids, (std::vector<uint8_t>{1, 2, 3}));
    ids.clear();
    forEachHidReport(data.data(), data.size(), 2, 100, collect);  // count beyond the data
    EXPECT_EQ(ids, (std::vector<uint8_t>{1, 2, 3}));
    ids.clear();
    // A report size of zero or null data visits nothing, whatever the count.
    forEachHidReport(data.data(), data.size(), 0, 3, collect);
    forEachHidReport(nullptr, 10, 2, 3, collect);
    EXPECT_TRUE(ids.empty());
}

}  // namespace
