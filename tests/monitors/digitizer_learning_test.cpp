// A digitizer learns its monitor from the touch-down the mouse hook saw just before the contact
// was released, and its pairing becomes a saved one by device name and monitor id.
#include "monitors/digitizer_learning.h"

#include <gtest/gtest.h>

#include <string>

#include "state/settings_saver.h"
#include "tests/monitors/monitor_fixtures.h"

namespace {

// The time passed to learnDigitizerScreen; the touch-down times in these tests are set relative to
// it.
constexpr int64_t NOW = 5'000'000;
// Two distinct device names used as keys of saved pairings.
const std::string TOUCH_NAME = "\\\\?\\HID#VID_1A2B&PID_0C0D#touch";
const std::string TOUCH_NAME_2 = "\\\\?\\HID#VID_1A2B&PID_0C0E#touch";

// Turns a number into an opaque handle that is used only as a map key here.
DeviceHandle digitizer(uintptr_t n) {
    return reinterpret_cast<DeviceHandle>(n);
}

// Reads the saved map under its own mutex and returns "(none)" when the name has no entry.
std::string savedMonitorOf(const std::string& name) {
    std::lock_guard<std::mutex> lock(hidDeviceDescriptionToMonitorDescriptionMapMutex);
    const auto found = hidDeviceDescriptionToMonitorDescriptionMap.find(name);
    return found == hidDeviceDescriptionToMonitorDescriptionMap.end() ? "(none)" : found->second;
}

class DigitizerLearning : public MonitorStateTest {
  protected:
    void SetUp() override {
        MonitorStateTest::SetUp();
        // -1 in both fields means that no touch-down is pending.
        lastTouchDownEventTime = -1;
        lastTouchScreen = -1;
    }
    void touchDownSeen(int64_t at, int32_t screen) {
        lastTouchDownEventTime = at;
        lastTouchScreen = screen;
    }
};

struct LearningCase {
    const char* name;
    int64_t touchDownAge;  // -1: no pending touch-down
    int32_t touchScreen;
    int32_t learnedScreen;
};

TEST_F(DigitizerLearning, ARecentTouchDownOnAScreenPairsTheDigitizer) {
    // The rows place the boundary between 99 and 100: a touch-down counts only when it is younger
    // than 100. A touch-down on no screen (-1), or no touch-down at all, pairs nothing.
    const LearningCase cases[] = {
        {.name = "99 ms old", .touchDownAge = 99, .touchScreen = 1, .learnedScreen = 1},
        {.name = "100 ms old", .touchDownAge = 100, .touchScreen = 1, .learnedScreen = -1},
        {.name = "on no screen", .touchDownAge = 10, .touchScreen = -1, .learnedScreen = -1},
        {.name = "no touch-down", .touchDownAge = -1, .touchScreen = 1, .learnedScreen = -1},
    };
    for (const LearningCase& c : cases) {
        // The cases share one test, so SetUp is called again to reset the program state and the
        // pending touch-down for each row.
        SetUp();
        lastTouchScreen = c.touchScreen;
        lastTouchDownEventTime = c.touchDownAge == -1 ? -1 : NOW - c.touchDownAge;
        learnDigitizerScreen(digitizer(7), NOW);
        EXPECT_EQ(digitizerScreen(digitizer(7)), c.learnedScreen) << c.name;
        // The pending touch-down is cleared whether or not a pairing was made, so it cannot pair a
        // second digitizer.
        EXPECT_EQ(lastTouchDownEventTime, -1) << c.name;  // consumed in every case
        EXPECT_EQ(lastTouchScreen, -1) << c.name;
    }
}

TEST_F(DigitizerLearning, ANewTapReplacesTheEarlierPairingOfTheHandle) {
    // Screen 0 is replaced by the screen of the new tap.
    pairDigitizer(digitizer(7), 0);
    touchDownSeen(NOW - 5, 2);
    learnDigitizerScreen(digitizer(7), NOW);
    EXPECT_EQ(digitizerScreen(digitizer(7)), 2);
}

// A pairing learnt, or changed, is kept in CONFIG.ini: a save follows soon.
TEST_F(DigitizerLearning, ANewOrChangedPairingIsNotedForSavingTheSameOneIsNot) {
    struct Case {
        const char* name;
        int32_t before;  // -1: not paired yet
        int32_t tapped;
        bool noted;
    };
    const Case cases[] = {
        {.name = "first pairing", .before = -1, .tapped = 1, .noted = true},
        {.name = "another monitor", .before = 0, .tapped = 2, .noted = true},
        {.name = "the same monitor", .before = 1, .tapped = 1, .noted = false},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.before >= 0) {
            pairDigitizer(digitizer(7), c.before);
        }
        touchDownSeen(NOW - 5, c.tapped);
        // Clears any pending save first, so savePending reflects only what this learning step did.
        settingsSaver().saveStarted();  // nothing pending
        learnDigitizerScreen(digitizer(7), NOW);
        EXPECT_EQ(settingsSaver().savePending(), c.noted) << c.name;
    }
    // Leaves no save pending after the test.
    settingsSaver().saveStarted();
}

TEST_F(DigitizerLearning, TwoTouchDownsBeforeTheLearningStepPairNothing) {
    // The mouse hook clears a pending touch-down when a second one comes.
    touchDownSeen(NOW - 30, 1);
    // Clearing the time alone stands for the hook having dropped both touch-downs; the screen of 1
    // stays but pairs nothing.
    lastTouchDownEventTime = -1;
    learnDigitizerScreen(digitizer(7), NOW);
    EXPECT_EQ(digitizerScreen(digitizer(7)), -1);
}

TEST_F(DigitizerLearning, PairingsOfTheRunBecomeSavedOnesWhenNameAndMonitorIdAreLongEnough) {
    const MonitorRects::List monitors = {monitorAt(0, 0, 1920, 1080, "MONITOR-PRIMARY"),
                                         monitorAt(1920, 0, 3200, 1024, "SHORT-ID"),
                                         monitorAt(-1024, 0, 0, 768, "UnknownEDID")};
    saveDigitizerMonitor(TOUCH_NAME, "MONITOR-ELSEWHERE");
    saveDigitizerMonitor("\\\\?\\HID#unplugged", "MONITOR-PRIMARY");
    // Only TOUCH_NAME is saved: screen 2 is the third monitor, and its id replaces the earlier
    // saved one. Names or ids of 8 characters are too short, an empty name is skipped, and screen
    // 3 is past the three monitors. The unplugged device's entry is not in this list and stays as
    // it was.
    rememberDigitizerPairings({{.name = TOUCH_NAME, .screen = 2},
                               {.name = TOUCH_NAME_2, .screen = 1},       // id of 8 characters
                               {.name = "HID#1234", .screen = 0},         // name of 8 characters
                               {.name = "", .screen = 0},                 // name unreadable
                               {.name = TOUCH_NAME + "x", .screen = 3}},  // no such monitor
                              monitors);
    EXPECT_EQ(savedMonitorOf(TOUCH_NAME), "UnknownEDID");
    EXPECT_EQ(savedMonitorOf(TOUCH_NAME_2), "(none)");
    EXPECT_EQ(savedMonitorOf("HID#1234"), "(none)");
    EXPECT_EQ(savedMonitorOf(TOUCH_NAME + "x"), "(none)");
    EXPECT_EQ(savedMonitorOf("\\\\?\\HID#unplugged"), "MONITOR-PRIMARY");  // kept
}

}  // namespace
