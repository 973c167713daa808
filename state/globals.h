// Program-wide state of the main program: per-device arrays, settings, runtime flags, time
// stamps, maps and queues. Read and written by every thread of the main program: single values
// are atomics; each container has a mutex named after it. Lock order: fileMutex first, then at
// most one container lock at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "state/decision_records.h"
#include "state/screen_info.h"
#include "state/settings_variables.h"
#include "support/geometry.h"
#include "support/handles.h"
#include "support/task_slots.h"

constexpr int MAX_DEVICES = 64;

// Each group of variables below (per mouse, per keyboard, per screen, runtime values) is one list
// with one row per variable: X(name, type, start value, value after Restore Defaults). The
// declarations and definitions, initialiseArrays, the gap closing when a device goes, the
// Restore Defaults reset and the tests' start values are all made from these lists, so a new
// variable of a group is one new row. The last column is AS_AT_START (Restore Defaults gives
// the start value again), KEPT (it leaves the variable as it is) or a value of its own.
namespace state_row {
struct AsAtStart {};
struct Kept {};

// A row's reset: its start value again, nothing, or a value of its own. The type is named at
// the call so that every value converts to the variable's type there.
template <typename T, typename Variable>
void resetRow(Variable& variable, T start, AsAtStart) {
    variable = start;
}
template <typename T, typename Variable>
void resetRow(Variable&, T, Kept) {}
template <typename T, typename Variable>
void resetRow(Variable& variable, T, T afterRestoreDefaults) {
    variable = afterRestoreDefaults;
}
// The same for every slot of a per-device row.
template <typename T, typename Slots, typename AfterRestoreDefaults>
void resetSlots(Slots& slots, T start, AfterRestoreDefaults afterRestoreDefaults) {
    for (auto& slot : slots) {
        resetRow<T>(slot, start, afterRestoreDefaults);
    }
}
}  // namespace state_row
inline constexpr state_row::AsAtStart AS_AT_START{};
inline constexpr state_row::Kept KEPT{};

// The keyboard-pairing phase: none, "select_kb", "assign_kb" or "kb_assigned".
enum class AssignKeyboardPhase : uint8_t { None, SelectKb, AssignKb, KbAssigned };

using WindowRestorePositions = std::unordered_map<WindowHandle, RectI>;

// clang-format off

// ---- per mouse: arrays indexed by mouse index ----
// Restore Defaults resets them through initialiseArrays. When a mouse goes, every row moves down
// by one to close the gap (input/raw_input/device_changes.cpp). The ghost pointers' rows are a
// list of their own (input/ghost_pointer/ghost_state.h), moved down with these.
#define CORVANE_PER_MOUSE(X)                                    \
    X(mice,                 DeviceHandle, nullptr, AS_AT_START) \
    X(onScreen,             int32_t,      0,       AS_AT_START) \
    X(foregroundWindows,    WindowHandle, nullptr, AS_AT_START) \
    X(mouseSpeedBenchmarks, float,        1.0f,    AS_AT_START) \
    X(mouseButtonDownBits,  uint16_t,     0,       AS_AT_START) \
    X(mouseLastMoved,       int64_t,      0,       AS_AT_START) \
    X(mouseHasSomeKeyboard, bool,         false,   AS_AT_START)
// Per mouse, each under the mutex named after it (mouseNamesMutex).
#define CORVANE_PER_MOUSE_LOCKED(X)                             \
    X(mouseNames,           std::string,  "",      AS_AT_START)

// ---- per keyboard: arrays indexed by keyboard index ----
// As per mouse: reset through initialiseArrays, moved down when a keyboard goes.
#define CORVANE_PER_KEYBOARD(X)                                         \
    X(keyboards,                    DeviceHandle, nullptr, AS_AT_START) \
    X(keyboardAssignedToMouse,      int32_t,      -1,      AS_AT_START) \
    X(keyboardAssignedToMouseSolid, bool,         false,   AS_AT_START) \
    X(keyboardAssignedToWindow,     WindowHandle, nullptr, KEPT)        \
    X(kbIsAnyKeyDown,               bool,         false,   AS_AT_START) \
    X(kbCapsLockState,              bool,         false,   AS_AT_START) \
    X(kbNumLockState,               bool,         false,   AS_AT_START) \
    X(kbScrollLockState,            bool,         false,   AS_AT_START) \
    X(kbKeystrokeCount,             int32_t,      0,       AS_AT_START)
#define CORVANE_PER_KEYBOARD_LOCKED(X)                                  \
    X(keyboardNames,                std::string,  "",      AS_AT_START)

// ---- per screen: arrays indexed by screen index, each under the mutex named after it ----
#define CORVANE_PER_SCREEN_LOCKED(X)                                                         \
    X(screens,                ScreenInfo,             ScreenInfo{},             AS_AT_START) \
    X(windowRestorePositions, WindowRestorePositions, WindowRestorePositions{}, AS_AT_START)

// ---- indices that name a mouse or a keyboard ----
// A fifth column: the fallback. When a device goes, renumberMouseIndices or renumberKeyboardIndices
// (input/raw_input/device_changes.cpp) moves each of them with its device: an index above the removed one
// moves down by one, an index naming the removed device takes its fallback (-1: none). So an index
// of a device is a row here, never a variable of its own that the removal would have to know.
#define CORVANE_MOUSE_INDICES(X)                                 \
    X(currentMouse,          int32_t, 0,  AS_AT_START, 0)        \
    X(previousMouse,         int32_t, -1, AS_AT_START, 0)        \
    X(currentFocusedMouse,   int32_t, 0,  AS_AT_START, 0)        \
    X(lastMouseMoved,        int32_t, 0,  AS_AT_START, 0)        \
    X(lastMouseMoveRawInput, int32_t, 0,  AS_AT_START, -1)
#define CORVANE_KEYBOARD_INDICES(X)                              \
    X(currentKeyboard,        int32_t, -1, AS_AT_START, 0)       \
    X(lastKeyboardRawInput,   int32_t, 0,  AS_AT_START, -1)      \
    X(assignKeyboardSelected, int32_t, -1, KEPT,        -1)

// ---- counts, screen indices and desktop bounds ----
// The desktop bounds start as 2400 x 1800 and Restore Defaults writes 1600 x 800: both only
// stand in until the monitor check that follows either puts the desktop's real bounds here.
#define CORVANE_COUNTS_AND_INDICES(X)                        \
    X(mouseCount,                int32_t, 0,    AS_AT_START) \
    X(keyboardCount,             int32_t, 0,    AS_AT_START) \
    X(screenCount,               int32_t, 1,    AS_AT_START) \
    X(notMouseCount,             int32_t, 0,    AS_AT_START) \
    X(defaultMonitor,            int32_t, 0,    AS_AT_START) \
    X(lastPenScreen,             int32_t, -1,   AS_AT_START) \
    X(lastTouchScreen,           int32_t, -1,   AS_AT_START) \
    X(lastWindowPlacementScreen, int32_t, -1,   AS_AT_START) \
    X(fullBoundsLeft,            int32_t, 0,    AS_AT_START) \
    X(fullBoundsTop,             int32_t, 0,    AS_AT_START) \
    X(fullBoundsRight,           int32_t, 2400, 1600)        \
    X(fullBoundsBottom,          int32_t, 1800, 800)

// ---- runtime flags and small state ----
// programPaused and scaleMouseCursor are KEPT here because Restore Defaults writes them with the
// settings. dllKeyHookInstalled: the keyboard-hook library's hook of the keyboard-input thread
// is in place (input/hooks/key_hook_binding.h).
#define CORVANE_RUNTIME_FLAGS(X)                                     \
    X(programPaused,                   bool,     false, KEPT)        \
    X(exitOnNextEvent,                 bool,     false, KEPT)        \
    X(tidyAndCloseDone,                bool,     false, KEPT)        \
    X(updateFound,                     bool,     false, KEPT)        \
    X(scaleMouseCursor,                float,    1.0f,  KEPT)        \
    X(dllKeyHookInstalled,             bool,     false, KEPT)        \
    X(rawKeyInputListenerTempDisabled, bool,     false, KEPT)        \
    X(onlyZeroOrOneScreen,             bool,     false, AS_AT_START) \
    X(lastMoveWasPen,                  bool,     false, AS_AT_START) \
    X(keysUpSinceLastPen,              int32_t,  0,     AS_AT_START) \
    X(lastKeyWasScreenSwitch,          bool,     false, AS_AT_START) \
    X(foregroundChangeEventOccurred,   bool,     false, AS_AT_START) \
    X(currentMouseChanged,             bool,     false, AS_AT_START) \
    X(currentMouseIsAmbiguous,         bool,     false, AS_AT_START) \
    X(mixedMouseMovement,              bool,     false, AS_AT_START) \
    X(mixedKeyboardActions,            bool,     false, AS_AT_START) \
    X(switchWindowAssignedKeyboard,    bool,     false, AS_AT_START)

// ---- keyboard pairing and messages ----
#define CORVANE_PAIRING_AND_MESSAGES(X)                                                   \
    X(assignKeyboardPhase,          AssignKeyboardPhase, AssignKeyboardPhase::None, KEPT) \
    X(keyboardAssignedMessageTimer, int32_t,             0,                         KEPT) \
    X(notificationTimer,            int32_t,             0,                         KEPT)

// ---- busy flags (a flag set more than 4 seconds ago counts as free) ----
#define CORVANE_BUSY_FLAGS(X)                              \
    X(hookCallbackLock,              bool,    false, KEPT) \
    X(hookCallbackLockLastSet,       int64_t, 0,     KEPT) \
    X(changeForegroundLock,          bool,    false, KEPT) \
    X(runescapeLock,                 bool,    false, KEPT)

// ---- time stamps (ms of getTimeMillis) ----
// mouseBenchingSince is set to the time of the reset once the monitors were read again
// (resetDeviceStateAfterMonitorCheck).
#define CORVANE_TIME_STAMPS(X)                                       \
    X(lastTouchDownEventTime,              int64_t, -1, AS_AT_START) \
    X(lastMouseWheelEvent,                 int64_t, -1, AS_AT_START) \
    X(lastPenEventOccurred,                int64_t, 0,  AS_AT_START) \
    X(lastCheckedForBenchmarkSaveNeeded,   int64_t, 0,  KEPT)        \
    X(lastAttemptedHookAndRawInputInstall, int64_t, 0,  KEPT)        \
    X(lastKeyboardSwitchOccurred,          int64_t, 0,  AS_AT_START) \
    X(lastMouseSwitchOccurred,             int64_t, 0,  AS_AT_START) \
    X(lastMouseMoveRawInputOccurred,       int64_t, 0,  AS_AT_START) \
    X(noBlockMouseHookUntil,               int64_t, 0,  AS_AT_START) \
    X(mouseBenchingSince,                  int64_t, 0,  KEPT)

// ---- watchdog counters and speed-measurement sums ----
// The four sums are zeroed once the monitors were read again (resetDeviceStateAfterMonitorCheck).
#define CORVANE_WATCHDOG_COUNTERS(X)                                     \
    X(keyRawInputEventsWithoutHook,             int32_t, 0, AS_AT_START) \
    X(lowLevelKeyHookEventsWithoutDllHookEvent, int32_t, 0, KEPT)        \
    X(mouseHookInputBenchDeltaX,                int32_t, 0, KEPT)        \
    X(mouseHookInputBenchDeltaY,                int32_t, 0, KEPT)        \
    X(rawInputBenchDeltaX,                      int32_t, 0, KEPT)        \
    X(rawInputBenchDeltaY,                      int32_t, 0, KEPT)

// ---- the program's own windows ----
#define CORVANE_PROGRAM_WINDOWS(X)                                \
    X(trayWnd,                       WindowHandle, nullptr, KEPT) \
    X(guiWnd,                        WindowHandle, nullptr, KEPT) \
    X(rawInputMouseWnd,              WindowHandle, nullptr, KEPT) \
    X(rawInputKeyboardWnd,           WindowHandle, nullptr, KEPT) \
    X(notificationWindow,            WindowHandle, nullptr, KEPT) \
    X(assignKeyboardOverlayWindow,   WindowHandle, nullptr, KEPT) \
    X(viewKeyboardAssignmentsWindow, WindowHandle, nullptr, KEPT)

// The single values, each a std::atomic of its row's type.
#define CORVANE_RUNTIME_VALUES(X)   \
    CORVANE_MOUSE_INDICES(X)        \
    CORVANE_KEYBOARD_INDICES(X)     \
    CORVANE_COUNTS_AND_INDICES(X)   \
    CORVANE_RUNTIME_FLAGS(X)        \
    CORVANE_PAIRING_AND_MESSAGES(X) \
    CORVANE_BUSY_FLAGS(X)           \
    CORVANE_TIME_STAMPS(X)          \
    CORVANE_WATCHDOG_COUNTERS(X)    \
    CORVANE_PROGRAM_WINDOWS(X)

// clang-format on

#define CORVANE_DECLARE_ARRAY(name, type, start, afterRestoreDefaults) \
    extern std::atomic<type> name[MAX_DEVICES];
#define CORVANE_DECLARE_LOCKED_ARRAY(name, type, start, afterRestoreDefaults) \
    extern type name[MAX_DEVICES];                                            \
    extern std::mutex name##Mutex;
#define CORVANE_DECLARE_VALUE(name, type, start, afterRestoreDefaults, ...) \
    extern std::atomic<type> name;

CORVANE_PER_MOUSE(CORVANE_DECLARE_ARRAY)
CORVANE_PER_MOUSE_LOCKED(CORVANE_DECLARE_LOCKED_ARRAY)
CORVANE_PER_KEYBOARD(CORVANE_DECLARE_ARRAY)
CORVANE_PER_KEYBOARD_LOCKED(CORVANE_DECLARE_LOCKED_ARRAY)
CORVANE_PER_SCREEN_LOCKED(CORVANE_DECLARE_LOCKED_ARRAY)
CORVANE_RUNTIME_VALUES(CORVANE_DECLARE_VALUE)

#undef CORVANE_DECLARE_ARRAY
#undef CORVANE_DECLARE_LOCKED_ARRAY
#undef CORVANE_DECLARE_VALUE

// Each mouse's last position on each screen (by mouse, then screen): (400, 400) at start and
// after Restore Defaults. Having two indices it has no row: initialiseArrays and the gap
// closing handle it by name.
extern std::atomic<PointI> screenLastMouse[MAX_DEVICES][MAX_DEVICES];

// Devices seen on the mouse channel that are not mice, notMouseCount of them: a list of its own,
// not indexed by mouse, so neither initialiseArrays nor the gap closing touches it.
extern std::atomic<DeviceHandle> notMice[MAX_DEVICES];

// ---- maps, queues and the file lock ----
extern std::map<std::string, std::string> savedKeyboardAssignments;
extern std::mutex savedKeyboardAssignmentsMutex;
extern std::map<std::string, float> lastSavedMouseBenchmarks;
extern std::mutex lastSavedMouseBenchmarksMutex;
extern std::map<std::string, std::string> mouseResidesOnMonitor;
extern std::mutex mouseResidesOnMonitorMutex;
extern std::unordered_map<DeviceHandle, int32_t> mapHidDeviceHandlesToScreens;
extern std::mutex mapHidDeviceHandlesToScreensMutex;
extern std::unordered_map<DeviceHandle, std::string> mapHidDeviceHandlesToDescriptions;
extern std::mutex mapHidDeviceHandlesToDescriptionsMutex;
extern std::unordered_map<std::string, std::string> hidDeviceDescriptionToMonitorDescriptionMap;
extern std::mutex hidDeviceDescriptionToMonitorDescriptionMapMutex;
extern std::vector<std::pair<std::string, int32_t>> monitorOrdering;
extern std::mutex monitorOrderingMutex;
extern std::deque<KeyboardDecisionRecord> keyDecisionBuffer;
extern std::mutex keyDecisionBufferMutex;
extern std::mutex fileMutex;  // orders writers of CONFIG.ini

// ---- task slots and thread objects (short tasks and the worker threads) ----
// The pointer moves' task slot: any thread hands it tasks without waiting. Focus returns each
// run on a thread of their own (focus_return.h), so that one hung on a hung application holds no
// other back.
extern TaskSlot futMoveMouse;

// ---- the configuration window's link (made with its window) ----
extern std::atomic<WindowHandle> hyperLink;

// ---- icons, bitmap and fonts (loaded at start-up, freed at shutdown) ----
extern std::atomic<IconHandle> cvnHandIcon;
extern std::atomic<IconHandle> cvnLogoIcon;
extern std::atomic<IconHandle> questionMarkIcon;
extern std::atomic<IconHandle> switchOnIcon;
extern std::atomic<IconHandle> switchOffIcon;
extern std::atomic<IconHandle> faviconIcon;
extern std::atomic<BitmapHandle> aboutBackgroundBitmap;
extern std::atomic<FontHandle> hFontSegoeM14;
extern std::atomic<FontHandle> hFontSegoeM15;
extern std::atomic<FontHandle> hFontSegoeM16;
extern std::atomic<FontHandle> hFontSegoeM18;
extern std::atomic<FontHandle> hFontSegoeP24;
extern std::atomic<FontHandle> hFontSegoeP30;
extern std::atomic<FontHandle> hFontSegoeSemiboldM16;
extern std::atomic<FontHandle> hFontSegoeBoldM28;
extern std::atomic<FontHandle> hFontHyperlinkM13;
extern std::atomic<FontHandle> hFontHyperlinkP24;

// ---- constant texts ----
extern const std::string APP_VERSION;

// Gives the per-device arrays their values after Restore Defaults (the last column of their rows:
// all but keyboardAssignedToWindow get their start values), empties the window-placement maps and
// puts screenLastMouse at (400, 400). Leaves notMice and all counts untouched; the ghost pointers'
// rows have their own (initialiseGhostArrays).
void initialiseArrays();

// Restore Defaults: gives the runtime values the last column of their rows and empties the
// containers the settings file fills and the key decisions. The input threads use these
// containers at any moment: each is emptied under its own lock, one lock at a time.
void resetRuntimeStateForDefaults();
// The last step of that reset, once the monitors were read again: the speed sums, mouse 0's
// screen, the start of speed measuring and the touch-digitizer maps.
void resetDeviceStateAfterMonitorCheck(int64_t now);
