// Watchdogs over the two paths of every input event (low-level hook and raw input): each side
// counts the events it sees while the other stays silent. A counter past its threshold means
// the other path has failed; its detector then logs a warning and asks the main thread to
// rebuild hooks and listeners, at most once per reset interval. Main, mouse-input and
// keyboard-input threads.
#pragma once

#include <cstdint>

constexpr int32_t KEY_HOOK_SILENT_LIMIT = 10;          // raw key events without a hook call
constexpr int32_t KEY_RAW_INPUT_SILENT_LIMIT = 20;     // hook key events without raw input
constexpr int32_t MOUSE_HOOK_SILENT_LIMIT = 40;        // weighted raw mouse events, no hook call
constexpr int32_t MOUSE_RAW_INPUT_SILENT_LIMIT = 400;  // hook mouse events without raw input
constexpr int32_t KEY_LIBRARY_SILENT_LIMIT = 5;        // key-downs without a library question
constexpr int32_t CLICK_WEIGHT = 10;                   // a lone left or right button-down
constexpr int64_t MOUSE_PASS_THROUGH_MS = 10000;       // mouse blocking suspended after raw loss

// Where detectors report: the clock, the log and the request to the main thread. The
// program installs its reporter at start-up; tests install a recording one. Until then reports
// go nowhere.
class WatchdogReporter {
  public:
    virtual ~WatchdogReporter() = default;
    virtual int64_t nowMs() = 0;
    virtual void log(const char* level, const char* message) = 0;
    virtual void requestReset() = 0;
};
WatchdogReporter& watchdogReporter();
void installWatchdogReporter(WatchdogReporter& reporter);

// The detector step of a counter past its threshold: logs the warning and requests a reset
// unless one was attempted within the reset interval. Returns whether it requested.
bool watchdogDetectorStep(const char* warning, WatchdogReporter& reporter = watchdogReporter());

// Each function below counts one event. When it returns true the counter is past its
// threshold: the caller runs the detector step with the named warning. The hook-dead counters
// count in every setup, one mouse and one keyboard included: Windows removes a slow low-level
// hook without notice, and only the raw input that goes on shows it.

// A raw keyboard event (any number of keyboards); it is not counted while the configuration
// window is in front. True (LOG_KEY_HOOK_FAILURE): with two or more keyboards the event must not
// be processed at all. Never true while keyboards are being assigned.
bool keyRawInputWatchdog(bool configWindowInFront);
// The low-level keyboard hook, at the start of every call. counting: multi keyboard is on with
// two or more keyboards, not paused and keyboard raw input registered. True
// (LOG_KEY_RAW_INPUT_FAILURE): the key goes to the next hook untouched.
bool keyHookWatchdog(bool counting);
// A key-down the low-level keyboard hook processes: counts towards the library check.
void keyDownWithoutLibraryQuestion();
// A raw mouse event while not paused (any number of mice). realDevice: the event names its
// device (input injected by software is not counted). True: LOG_MOUSE_HOOK_FAILURE; the event is
// processed normally.
bool mouseRawInputWatchdog(bool realDevice, uint16_t buttonFlags);
// The low-level mouse hook was called, in any setup: it is alive.
void mouseHookCalled();
// The low-level mouse hook's event while multi mouse is on with two or more mice, not paused.
// True (LOG_MOUSE_RAW_INPUT_FAILURE): the hook passes the event on unprocessed.
bool mouseHookWatchdog(int64_t nowMs);

// The counters this file keeps (keyRawInputEventsWithoutHook is program-wide).
enum class WatchdogCounter {
    MouseHookEventsWithoutRawInput,
    MouseRawInputEventsWithoutHook,
    KeyHookEventsWithoutRawInput
};
int32_t watchdogCount(WatchdogCounter which);
// Sets a counter, as a run of events would have. For tests.
void setWatchdogCount(WatchdogCounter which, int32_t count);
// Zeroes the counters, as at start and after Restore Defaults.
void resetWatchdogCounts();
