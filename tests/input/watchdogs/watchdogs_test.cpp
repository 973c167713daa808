// The four watchdog counters with their thresholds, the rate-limited request, and the rebuild
// of hooks and listeners in its order.
#include "input/watchdogs/watchdogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/raw_input/raw_input_record.h"
#include "input/watchdogs/hook_reset.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "tests/state/program_state.h"

namespace {

// Every test treats this as "now": the reporter and the rebuild clock start here, a rebuild must
// stamp it as the last attempt, and the detector cases place the last attempt 10000 or 10001 ms
// before it.
constexpr int64_t START = 1'000'000;

// Keeps each log line as "level: message" and each reset request in call order, so one vector
// comparison checks both the content and the order of what the detector reported.
class RecordingReporter : public WatchdogReporter {
  public:
    int64_t clock = START;
    std::vector<std::string> calls;
    int64_t nowMs() override { return clock; }
    void log(const char* level, const char* message) override {
        calls.push_back(std::string(level) + ": " + message);
    }
    void requestReset() override { calls.push_back("reset requested"); }
};

// Program state is reset before each test; the table-driven tests below call SetUp themselves
// between rows so counters from one row never reach the next.
class WatchdogTest : public ::testing::Test {
  protected:
    RecordingReporter reporter;

    void SetUp() override { resetProgramState(); }
};

// How many events of a kind in a row make the counter trip, and on which event.
struct Threshold {
    const char* name;
    // The calls that must all return false; the call after them must return true, so the counter
    // trips on event quietEvents + 1.
    int32_t quietEvents;  // events that stay within the threshold
    // A plain function pointer, so each row's captureless lambda converts to it; each call feeds
    // one event into one watchdog.
    bool (*event)();      // one event; true when past the threshold
};

// Thresholds of 10, 20, 40 and 400: for example, the eleventh raw key with no key hook call trips
// the first row. The mouse raw row passes true with no buttons, so each call counts 1.
const Threshold THRESHOLDS[] = {
    {.name = "raw keys without the key hook",
     .quietEvents = 10,
     .event = [] { return keyRawInputWatchdog(false); }},
    {.name = "key hook calls without raw input",
     .quietEvents = 20,
     .event = [] { return keyHookWatchdog(true); }},
    {.name = "raw mouse moves without the mouse hook",
     .quietEvents = 40,
     .event = [] { return mouseRawInputWatchdog(true, 0); }},
    {.name = "mouse hook events without raw input",
     .quietEvents = 400,
     .event = [] { return mouseHookWatchdog(START); }},
};

// The failure message gives the 1-based index of the event that tripped too early.
TEST_F(WatchdogTest, EachCounterTripsOnTheFirstEventPastItsThreshold) {
    for (const Threshold& t : THRESHOLDS) {
        SetUp();
        for (int32_t i = 0; i < t.quietEvents; ++i) {
            ASSERT_FALSE(t.event()) << t.name << " tripped at event " << i + 1;
        }
        EXPECT_TRUE(t.event()) << t.name;
    }
}

// An event on one path clears the opposite path's counter even when that event does not count
// itself: keyHookWatchdog(false) clears the raw-key count, and mouseHookCalled also clears the
// raw-mouse count.
TEST_F(WatchdogTest, EachSideClearsTheOtherSidesCounter) {
    keyRawInputEventsWithoutHook = 10;
    keyHookWatchdog(false);
    EXPECT_EQ(keyRawInputEventsWithoutHook, 0);
    setWatchdogCount(WatchdogCounter::KeyHookEventsWithoutRawInput, 20);
    keyRawInputWatchdog(false);
    EXPECT_EQ(watchdogCount(WatchdogCounter::KeyHookEventsWithoutRawInput), 0);
    setWatchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook, 40);
    mouseHookWatchdog(START);
    EXPECT_EQ(watchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook), 0);
    setWatchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput, 400);
    mouseRawInputWatchdog(false, 0);
    EXPECT_EQ(watchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput), 0);
    setWatchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook, 40);
    mouseHookCalled();
    EXPECT_EQ(watchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook), 0);
}

// With the hook silent, a press counts 10 and a release counts 1: three clicks make 3 × (10 + 1) =
// 33, and the fourth press brings it to 43, past 40.
TEST_F(WatchdogTest, ALoneLeftOrRightButtonDownCountsTenTowardsTheMouseHookCheck) {
    struct Click {
        uint16_t down;
        uint16_t up;
    };
    for (const Click& c :
         {Click{.down = RawMouseButton::LEFT_DOWN, .up = RawMouseButton::LEFT_UP},
          Click{.down = RawMouseButton::RIGHT_DOWN, .up = RawMouseButton::RIGHT_UP}}) {
        // The count is cleared before each button, so the right button starts from zero and not
        // from 43.
        setWatchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook, 0);
        for (int click = 0; click < 3; ++click) {
            EXPECT_FALSE(mouseRawInputWatchdog(true, c.down));
            EXPECT_FALSE(mouseRawInputWatchdog(true, c.up));
        }
        EXPECT_EQ(watchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook), 33);
        EXPECT_TRUE(mouseRawInputWatchdog(true, c.down));  // the fourth click's press
    }
    // Two buttons in one report count 1.
    setWatchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook, 0);
    // Both button flags set in one report count as one event, not as two presses.
    mouseRawInputWatchdog(true, RawMouseButton::LEFT_DOWN | RawMouseButton::RIGHT_DOWN);
    EXPECT_EQ(watchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook), 1);
}

// One hundred calls, well past both thresholds, leave both counters at zero: raw mouse input
// without a device handle and key hook calls passed false are not counted.
TEST_F(WatchdogTest, InjectedInputAndTheKeyHookWithOneKeyboardAreNotCounted) {
    for (int i = 0; i < 100; ++i) {
        mouseRawInputWatchdog(false, RawMouseButton::LEFT_DOWN);  // no device handle
        keyHookWatchdog(false);                                   // one keyboard
    }
    EXPECT_EQ(watchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook), 0);
    EXPECT_EQ(watchdogCount(WatchdogCounter::KeyHookEventsWithoutRawInput), 0);
}

// The count already stands past 10, and a call with true reports the trip but leaves the count at
// 11: the event is not added, yet the threshold is still checked.
TEST_F(WatchdogTest, RawKeysAreNotCountedWhileTheConfigurationWindowIsInFrontButStillChecked) {
    keyRawInputEventsWithoutHook = 11;
    EXPECT_TRUE(keyRawInputWatchdog(true));
    EXPECT_EQ(keyRawInputEventsWithoutHook, 11);
}

// While keyboards are assigned the raw key path returns false even at 30, three times the
// threshold.
TEST_F(WatchdogTest, RawKeysArePassedOnWhileKeyboardsAreAssigned) {
    keyRawInputEventsWithoutHook = 30;
    assignKeyboardPhase = AssignKeyboardPhase::SelectKb;
    EXPECT_FALSE(keyRawInputWatchdog(false));
}

// A trip sets noBlockMouseHookUntil to now + 10000. Until then the watchdog keeps returning true
// even after the counter is cleared; at exactly START + 10000 it returns false and sets the
// deadline back to 0.
TEST_F(WatchdogTest, MouseBlockingIsSuspendedForTenSecondsAfterRawInputIsLost) {
    setWatchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput, 400);
    EXPECT_TRUE(mouseHookWatchdog(START));
    EXPECT_EQ(noBlockMouseHookUntil, START + 10000);
    setWatchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput, 0);  // raw input is back
    EXPECT_TRUE(mouseHookWatchdog(START + 9999));
    EXPECT_FALSE(mouseHookWatchdog(START + 10000));
    EXPECT_EQ(noBlockMouseHookUntil, 0);
}

struct DetectorCase {
    const char* name;
    int64_t sinceLastAttempt;
    bool requested;
};

// The boundary is strict: 10000 ms since the last attempt requests nothing and logs nothing; 10001
// ms logs the warning and then requests the reset, in that order.
TEST_F(WatchdogTest, TheDetectorRequestsOnlyMoreThanTenSecondsAfterTheLastAttempt) {
    for (const DetectorCase& c :
         {DetectorCase{.name = "10000 ms", .sinceLastAttempt = 10000, .requested = false},
          DetectorCase{.name = "10001 ms", .sinceLastAttempt = 10001, .requested = true}}) {
        reporter.calls.clear();
        lastAttemptedHookAndRawInputInstall = START - c.sinceLastAttempt;
        EXPECT_EQ(watchdogDetectorStep(LOG_MOUSE_HOOK_FAILURE, reporter), c.requested) << c.name;
        const std::vector<std::string> expected =
            c.requested ? std::vector<std::string>{"warning: LL mouse hook failure? Reset hooks "
                                                   "and listeners.",
                                                   "reset requested"}
                        : std::vector<std::string>{};
        EXPECT_EQ(reporter.calls, expected) << c.name;
    }
}

// Records each rebuild step by name. mouseWindow chooses what the rebuild finds: true leads to
// setting up the mouse listener window, false to starting a new mouse input thread.
class RecordingHookReset : public HookResetSystem {
  public:
    int64_t clock = START;
    bool mouseWindow = true;
    std::vector<std::string> calls;
    int64_t nowMs() override { return clock; }
    void uninstallKeyHookLibrary() override { calls.push_back("uninstall library hook"); }
    void removeProgramHooks() override { calls.push_back("remove hooks"); }
    void unregisterAllListeners() override { calls.push_back("unregister raw input"); }
    void sleepMs(int32_t ms) override { calls.push_back("sleep " + std::to_string(ms)); }
    void registerKeyboardRawInput() override { calls.push_back("register keyboard"); }
    bool mouseListenerWindowExists() override { return mouseWindow; }
    void setUpMouseListenerWindow() override { calls.push_back("set up mouse window"); }
    void startMouseInputThread() override { calls.push_back("start mouse thread"); }
    void installHooks() override { calls.push_back("install hooks"); }
};

// Baseline for rebuilds: multi keyboard off, the raw key listener not set aside, and the library
// key hook marked as installed.
class HookResetTest : public WatchdogTest {
  protected:
    RecordingHookReset system;
    void SetUp() override {
        WatchdogTest::SetUp();
        multiKeyboardEnabled = false;
        rawKeyInputListenerTempDisabled = false;
        dllKeyHookInstalled = true;
    }
};

// At 6 low-level key events without a library hook event, the library hook is uninstalled and its
// flag cleared while the counter is kept. Multi keyboard on adds the keyboard registration. The
// callback lock, its timestamp and mouse 1's button bits are cleared, and the attempt is stamped
// with the clock.
TEST_F(HookResetTest, ARebuildTakesEverythingDownAndSetsItUpAgainInOrder) {
    lowLevelKeyHookEventsWithoutDllHookEvent = 6;
    multiKeyboardEnabled = true;
    hookCallbackLock = true;
    hookCallbackLockLastSet = 5;
    mouseCount = 2;
    mouseButtonDownBits[1] = 3;
    resetHooksAndListenersWith(system);
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{"uninstall library hook", "remove hooks",
                                        "unregister raw input", "sleep 100", "register keyboard",
                                        "set up mouse window", "install hooks"}));
    EXPECT_FALSE(dllKeyHookInstalled);
    EXPECT_EQ(lowLevelKeyHookEventsWithoutDllHookEvent, 6);  // kept
    EXPECT_FALSE(hookCallbackLock);
    EXPECT_EQ(hookCallbackLockLastSet, 0);
    EXPECT_EQ(mouseButtonDownBits[1], 0);
    EXPECT_EQ(lastAttemptedHookAndRawInputInstall, START);
}

// At 5 the library hook is left installed. The temporarily disabled raw key listener suppresses
// the keyboard registration even with multi keyboard on, and a missing mouse window swaps "set up
// mouse window" for "start mouse thread".
TEST_F(HookResetTest, TheLibraryHookStaysWhileItStillAsksAndAGoneMouseWindowGetsANewThread) {
    lowLevelKeyHookEventsWithoutDllHookEvent = 5;
    rawKeyInputListenerTempDisabled = true;
    multiKeyboardEnabled = true;
    system.mouseWindow = false;
    resetHooksAndListenersWith(system);
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{"remove hooks", "unregister raw input", "sleep 100",
                                        "start mouse thread", "install hooks"}));
    EXPECT_TRUE(dllKeyHookInstalled);
}

// While paused, not a single step is taken and the last-attempt time stays 0, so a later detector
// step is not held back by this call.
TEST_F(HookResetTest, ARebuildWhilePausedDoesNothing) {
    programPaused = true;
    lastAttemptedHookAndRawInputInstall = 0;
    resetHooksAndListenersWith(system);
    EXPECT_TRUE(system.calls.empty());
    EXPECT_EQ(lastAttemptedHookAndRawInputInstall, 0);
}

}  // namespace
