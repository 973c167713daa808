// Watchdog counters and thresholds; see watchdogs.h. Main, mouse-input and keyboard-input
// threads; the counters are atomics, so a lost race only delays detection.
#include "input/watchdogs/watchdogs.h"

#include <atomic>

#include "input/raw_input/raw_input_record.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/thread_messages.h"

namespace {

// Until the program installs its own: reports go nowhere.
class SilentReporter : public WatchdogReporter {
  public:
    // With the time fixed at 0, watchdogDetectorStep's elapsed time is 0 minus the last install
    // time, so for a non-negative install time and interval it returns false before logging
    // anything.
    int64_t nowMs() override { return 0; }
    void log(const char*, const char*) override {}
    void requestReset() override {}
};

// Events one path saw while the other stayed silent (the key path's raw-input side is
// program-wide: the key hook clears it too).
std::atomic<int32_t> mouseHookEventsWithoutRawInput{0};
std::atomic<int32_t> mouseRawInputEventsWithoutHook{0};
std::atomic<int32_t> keyHookEventsWithoutRawInput{0};

// Maps each counter name to its atomic. The KeyHook case breaks to the final return, so every path
// returns a reference, even for a value outside the enum.
std::atomic<int32_t>& counter(WatchdogCounter which) {
    switch (which) {
        case WatchdogCounter::MouseHookEventsWithoutRawInput:
            return mouseHookEventsWithoutRawInput;
        case WatchdogCounter::MouseRawInputEventsWithoutHook:
            return mouseRawInputEventsWithoutHook;
        case WatchdogCounter::KeyHookEventsWithoutRawInput:
            break;
    }
    return keyHookEventsWithoutRawInput;
}

SilentReporter silentReporter;
// An atomic pointer, so a detector on another thread reads either the old reporter or the new one,
// never a torn one. The reporter is referenced, not owned: it must outlive every detector call.
std::atomic<WatchdogReporter*> installedReporter{&silentReporter};

// Any phase other than None counts as assigning.
bool keyboardsBeingAssigned() {
    return assignKeyboardPhase.load() != AssignKeyboardPhase::None;
}

}  // namespace

WatchdogReporter& watchdogReporter() {
    return *installedReporter.load();
}

void installWatchdogReporter(WatchdogReporter& reporter) {
    installedReporter = &reporter;
}

bool watchdogDetectorStep(const char* warning, WatchdogReporter& reporter) {
    if (reporter.nowMs() - lastAttemptedHookAndRawInputInstall.load() <= HOOK_RESET_INTERVAL_MS) {
        return false;
    }
    reporter.log(LOG_LEVEL_WARNING, warning);
    reporter.requestReset();
    return true;
}

// A raw key event shows that raw input lives, so it zeroes the hook-side counter. While the
// configuration window is in front, the raw count is only read. Example: the 11th raw event in a
// row without a hook call gives 11 > 10, so it returns true.
bool keyRawInputWatchdog(bool configWindowInFront) {
    keyHookEventsWithoutRawInput = 0;
    const int32_t count =
        configWindowInFront ? keyRawInputEventsWithoutHook.load() : ++keyRawInputEventsWithoutHook;
    // While the user assigns keyboards, their keys are needed whatever the hook does.
    return count > KEY_HOOK_SILENT_LIMIT && !keyboardsBeingAssigned();
}

// A hook call zeroes the raw-side counter first, so one hook call ends any run of raw events.
// Example: with counting on, the 21st hook event without raw input gives 21 > 20.
bool keyHookWatchdog(bool counting) {
    keyRawInputEventsWithoutHook = 0;
    const int32_t count =
        counting ? ++keyHookEventsWithoutRawInput : keyHookEventsWithoutRawInput.load();
    return count > KEY_RAW_INPUT_SILENT_LIMIT;
}

// Only counts up here.
void keyDownWithoutLibraryQuestion() {
    ++lowLevelKeyHookEventsWithoutDllHookEvent;
}

// Any raw event, injected or not, zeroes the hook-side counter, but only a real device adds to the
// raw-side one. buttonFlags must equal a single down flag to weigh 10. Example: four lone clicks
// reach 40, which is not over 40, and a fifth click or one more move returns true.
bool mouseRawInputWatchdog(bool realDevice, uint16_t buttonFlags) {
    mouseHookEventsWithoutRawInput = 0;
    if (!realDevice) {
        return false;
    }
    const bool click =
        buttonFlags == RawMouseButton::LEFT_DOWN || buttonFlags == RawMouseButton::RIGHT_DOWN;
    return (mouseRawInputEventsWithoutHook += click ? CLICK_WEIGHT : 1) > MOUSE_HOOK_SILENT_LIMIT;
}

void mouseHookCalled() {
    mouseRawInputEventsWithoutHook = 0;
}

// Past 400 events, this sets a pass-through window and returns true. Example: the 401st event at
// 1000 sets the window to 11000, so events up to 10999 return true. The counter is not zeroed
// here, so each further event without raw input moves the window on again.
bool mouseHookWatchdog(int64_t nowMs) {
    mouseHookCalled();
    if (++mouseHookEventsWithoutRawInput > MOUSE_RAW_INPUT_SILENT_LIMIT) {
        noBlockMouseHookUntil = nowMs + MOUSE_PASS_THROUGH_MS;
        return true;
    }
    if (noBlockMouseHookUntil.load() > nowMs) {
        return true;
    }
    // The window has passed, so it is cleared to 0.
    noBlockMouseHookUntil = 0;
    return false;
}

int32_t watchdogCount(WatchdogCounter which) {
    return counter(which).load();
}

void setWatchdogCount(WatchdogCounter which, int32_t count) {
    counter(which) = count;
}

// Leaves the program-wide key counters as they are.
void resetWatchdogCounts() {
    mouseHookEventsWithoutRawInput = 0;
    mouseRawInputEventsWithoutHook = 0;
    keyHookEventsWithoutRawInput = 0;
}
