// The raw-input seam: device names as map keys, and records of several devices reaching the
// handler of their kind.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "input/watchdogs/watchdogs.h"
#include "state/globals.h"
#include "support/device_names.h"
#include "tests/input/raw_input/raw_input_player.h"

namespace {

// Each check traces the cut. withNul: sizeof includes the final NUL, so the result has size sizeof
// - 1. noNul: all three bytes are kept. padded: the name stops at the first NUL, so the 'X' after
// it is dropped. A null buffer or a length of 0 gives an empty string.
TEST(DeviceNames, AreCutAtTheirTerminatingNul) {
    const char withNul[] = "\\\\?\\HID#VID_045E&PID_0001#7&1&0000";  // sizeof counts the NUL
    EXPECT_EQ(deviceNameFromBuffer(withNul, sizeof(withNul)), std::string(withNul));
    EXPECT_EQ(deviceNameFromBuffer(withNul, sizeof(withNul)).size(), sizeof(withNul) - 1);
    const char noNul[] = {'A', 'B', 'C'};
    EXPECT_EQ(deviceNameFromBuffer(noNul, sizeof(noNul)), "ABC");
    const char padded[] = {'A', 'B', '\0', '\0', 'X'};
    EXPECT_EQ(deviceNameFromBuffer(padded, sizeof(padded)), "AB");
    EXPECT_EQ(deviceNameFromBuffer(nullptr, 5), "");
    EXPECT_EQ(deviceNameFromBuffer(withNul, 0), "");
}

// A read length of size() + 1 includes the NUL. A name that kept that byte would differ from the
// stored key, and count would be 0.
TEST(DeviceNames, ANameReadWithItsNulMatchesTheSameNameAsAMapKey) {
    const std::string stored = "\\\\?\\HID#TOUCH#1";
    const std::string read = deviceNameFromBuffer(stored.c_str(), stored.size() + 1);
    EXPECT_EQ(read, stored);
    std::unordered_map<std::string, int> map{{stored, 1}};
    EXPECT_EQ(map.count(read), 1u);
}

// The handlers take only the record, so they append what they received to this file-level vector.
// SetUp empties it before each test.
struct Seen {
    RawInputKind kind;
    DeviceHandle device;
    std::string name;
};
std::vector<Seen> seen;

bool seeMouse(const RawInputRecord& record) {
    seen.push_back({record.kind, record.device, record.deviceName});
    return false;
}
bool seeKeyboard(const RawInputRecord& record) {
    seen.push_back({record.kind, record.device, record.deviceName});
    return false;
}
void seeHid(const RawInputRecord& record) {
    seen.push_back({record.kind, record.device, record.deviceName});
}

// SetUp routes each kind to a recorder and clears runescapeMode. TearDown clears it again, so a
// test that sets it leaves later tests in the same process unaffected.
class RawInputSeam : public ::testing::Test {
  protected:
    RawInputHandlers handlers;
    void SetUp() override {
        seen.clear();
        handlers.mouse = seeMouse;
        handlers.keyboard = seeKeyboard;
        handlers.hid = seeHid;
        runescapeMode = false;
    }
    void TearDown() override { runescapeMode = false; }
};

// Six records from six devices, with kinds interleaved. Comparing by index checks that each record
// reached one handler, in order, with its handle and name unchanged.
TEST_F(RawInputSeam, RecordsOfSeveralDevicesReachTheHandlerOfTheirKind) {
    const raw::Device mouseA = raw::device(0x11, "MOUSE-A");
    const raw::Device mouseB = raw::device(0x12, "MOUSE-B");
    const raw::Device mouseC = raw::device(0x13, "MOUSE-C");
    const raw::Device keyboardA = raw::device(0x21, "KEYBOARD-A");
    const raw::Device keyboardB = raw::device(0x22, "KEYBOARD-B");
    const raw::Device digitizer = raw::device(0x31, "TOUCH-A");
    const std::vector<RawInputRecord> session = {
        raw::mouseMove(mouseA, 3, -2),
        raw::key(keyboardB, 0x41, true),
        raw::mouseButtons(mouseB, RawMouseButton::LEFT_DOWN),
        raw::touch(digitizer, 1, true),
        raw::mouseButtons(mouseC, RawMouseButton::WHEEL, -120),
        raw::key(keyboardA, 0x25, false, 0x4B, true),
    };
    for (const auto& record : session) {
        dispatchRawInput(record, handlers);
    }
    // ASSERT stops the test before the loop below could index past the end of seen.
    ASSERT_EQ(seen.size(), session.size());
    for (size_t i = 0; i < session.size(); ++i) {
        EXPECT_EQ(seen[i].kind, session[i].kind) << i;
        EXPECT_EQ(seen[i].device, session[i].device) << i;
        EXPECT_EQ(seen[i].name, session[i].deviceName) << i;
    }
}

// With runescapeMode set, the Hid record reaches no handler while the mouse record still does, so
// seen holds exactly one Mouse entry.
TEST_F(RawInputSeam, DigitizerReportsAreIgnoredInTouchDelayMode) {
    runescapeMode = true;
    const raw::Device digitizer = raw::device(0x31, "TOUCH-A");
    dispatchRawInput(raw::touch(digitizer, 1, true), handlers);
    dispatchRawInput(raw::mouseMove(raw::device(0x11, "MOUSE-A"), 1, 1), handlers);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, RawInputKind::Mouse);
}

// The counter starts at 17, programPaused is cleared, and one mouse record played through
// processRawInputRecord is expected to reset the counter to 0.
TEST(RawInputProcessing, AMouseRecordTellsTheHookWatchdogRawInputArrives) {
    programPaused = false;
    setWatchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput, 17);
    raw::play({raw::mouseMove(raw::device(0x11, "MOUSE-A"), 1, 1)});
    EXPECT_EQ(watchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput), 0);
}

}  // namespace
