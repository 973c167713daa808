// Definitions and start values of the program-wide state, made from the lists in globals.h, and
// the resets derived from them. initialiseArrays runs at start-up and, with the Restore Defaults
// resets, on the configuration thread.
#include "state/globals.h"

// Each per-device row becomes 64 atomics in static storage, all zero until initialiseArrays writes
// their start values.
#define CORVANE_DEFINE_ARRAY(name, type, start, afterRestoreDefaults) \
    std::atomic<type> name[MAX_DEVICES];
// A locked row is a plain array plus a mutex named after it, so mouseNames gets mouseNamesMutex.
#define CORVANE_DEFINE_LOCKED_ARRAY(name, type, start, afterRestoreDefaults) \
    type name[MAX_DEVICES];                                                  \
    std::mutex name##Mutex;
// The trailing arguments absorb the fifth column of the index rows (the fallback), which only the
// renumbering uses; the start value goes straight into the initialiser.
#define CORVANE_DEFINE_VALUE(name, type, start, afterRestoreDefaults, ...) \
    std::atomic<type> name{start};

CORVANE_PER_MOUSE(CORVANE_DEFINE_ARRAY)
CORVANE_PER_MOUSE_LOCKED(CORVANE_DEFINE_LOCKED_ARRAY)
CORVANE_PER_KEYBOARD(CORVANE_DEFINE_ARRAY)
CORVANE_PER_KEYBOARD_LOCKED(CORVANE_DEFINE_LOCKED_ARRAY)
CORVANE_PER_SCREEN_LOCKED(CORVANE_DEFINE_LOCKED_ARRAY)
CORVANE_RUNTIME_VALUES(CORVANE_DEFINE_VALUE)

std::atomic<PointI> screenLastMouse[MAX_DEVICES][MAX_DEVICES];
// notMice is not listed in any row group, so no reset touches it.
std::atomic<DeviceHandle> notMice[MAX_DEVICES];

// ---- maps, queues and the file lock ----
std::map<std::string, std::string> savedKeyboardAssignments;
std::mutex savedKeyboardAssignmentsMutex;
std::map<std::string, float> lastSavedMouseBenchmarks;
std::mutex lastSavedMouseBenchmarksMutex;
std::map<std::string, std::string> mouseResidesOnMonitor;
std::mutex mouseResidesOnMonitorMutex;
std::unordered_map<DeviceHandle, int32_t> mapHidDeviceHandlesToScreens;
std::mutex mapHidDeviceHandlesToScreensMutex;
std::unordered_map<DeviceHandle, std::string> mapHidDeviceHandlesToDescriptions;
std::mutex mapHidDeviceHandlesToDescriptionsMutex;
std::unordered_map<std::string, std::string> hidDeviceDescriptionToMonitorDescriptionMap;
std::mutex hidDeviceDescriptionToMonitorDescriptionMapMutex;
std::vector<std::pair<std::string, int32_t>> monitorOrdering;
std::mutex monitorOrderingMutex;
std::deque<KeyboardDecisionRecord> keyDecisionBuffer;
std::mutex keyDecisionBufferMutex;
std::mutex fileMutex;

// ---- task slots and thread objects (short tasks and the worker threads) ----
TaskSlot futMoveMouse;

// ---- the configuration window's link ----
std::atomic<WindowHandle> hyperLink{nullptr};

// ---- icons, bitmap and fonts (loaded at start-up, freed at shutdown) ----
std::atomic<IconHandle> cvnHandIcon{nullptr};
std::atomic<IconHandle> cvnLogoIcon{nullptr};
std::atomic<IconHandle> questionMarkIcon{nullptr};
std::atomic<IconHandle> switchOnIcon{nullptr};
std::atomic<IconHandle> switchOffIcon{nullptr};
std::atomic<IconHandle> faviconIcon{nullptr};
std::atomic<BitmapHandle> aboutBackgroundBitmap{nullptr};
std::atomic<FontHandle> hFontSegoeM14{nullptr};
std::atomic<FontHandle> hFontSegoeM15{nullptr};
std::atomic<FontHandle> hFontSegoeM16{nullptr};
std::atomic<FontHandle> hFontSegoeM18{nullptr};
std::atomic<FontHandle> hFontSegoeP24{nullptr};
std::atomic<FontHandle> hFontSegoeP30{nullptr};
std::atomic<FontHandle> hFontSegoeSemiboldM16{nullptr};
std::atomic<FontHandle> hFontSegoeBoldM28{nullptr};
std::atomic<FontHandle> hFontHyperlinkM13{nullptr};
std::atomic<FontHandle> hFontHyperlinkP24{nullptr};

// ---- constant texts ----

const std::string APP_VERSION = "221";

namespace {

// The program starts before initialiseArrays first runs, so a row that it keeps has to start at
// the zero of static storage.
template <typename T>
constexpr bool startsAtZeroIfKept(T start, state_row::Kept) {
    // initialiseArrays writes nothing to a KEPT row, so it must start at the zero of static
    // storage; keyboardAssignedToWindow passes because nullptr equals WindowHandle{}.
    return start == T{};
}
// For AS_AT_START or a value of its own, initialiseArrays writes the row, so any start is allowed;
// the Kept overload is more specialised and wins for KEPT rows.
template <typename T, typename AfterRestoreDefaults>
constexpr bool startsAtZeroIfKept(T, AfterRestoreDefaults) {
    return true;
}

// Only the atomic per-mouse and per-keyboard rows are checked; the locked rows' own columns are
// all AS_AT_START.
#define CORVANE_CHECK_KEPT_ROW(name, type, start, afterRestoreDefaults)  \
    static_assert(startsAtZeroIfKept<type>(start, afterRestoreDefaults), \
                  #name " is left by initialiseArrays and so starts at zero");
CORVANE_PER_MOUSE(CORVANE_CHECK_KEPT_ROW)
CORVANE_PER_KEYBOARD(CORVANE_CHECK_KEPT_ROW)

#define CORVANE_RESET_ARRAY(name, type, start, afterRestoreDefaults) \
    state_row::resetSlots<type>(name, start, afterRestoreDefaults);
#define CORVANE_RESET_LOCKED_ARRAY(name, type, start, afterRestoreDefaults) \
    {                                                                       \
        std::lock_guard<std::mutex> lock(name##Mutex);                      \
        state_row::resetSlots<type>(name, start, afterRestoreDefaults);     \
    }
#define CORVANE_RESET_VALUE(name, type, start, afterRestoreDefaults, ...) \
    state_row::resetRow<type>(name, start, afterRestoreDefaults);

template <typename Container>
void emptyUnder(std::mutex& mutex, Container& container) {
    // The lock is held only for the clear, so no other container lock is taken while it is held.
    std::lock_guard<std::mutex> lock(mutex);
    container.clear();
}

// The arrays hold their start values from the moment the program starts.
const bool arraysInitialised = (initialiseArrays(), true);

}  // namespace

// Each per-device row gets its last column through resetSlots: its start value for AS_AT_START,
// nothing for KEPT.
void initialiseArrays() {
    // Each screen row is reset under its own mutex; windowRestorePositions becomes an empty map.
    CORVANE_PER_SCREEN_LOCKED(CORVANE_RESET_LOCKED_ARRAY)
    for (auto& row : screenLastMouse) {
        for (auto& point : row) {
            // All 64 × 64 mouse-and-screen pairs are set, including slots of devices that are not
            // present.
            point = PointI{400, 400};
        }
    }
    // The locked rows are reset one mutex at a time, which keeps to the at-most-one-container-lock
    // order.
    CORVANE_PER_MOUSE_LOCKED(CORVANE_RESET_LOCKED_ARRAY)
    CORVANE_PER_MOUSE(CORVANE_RESET_ARRAY)
    CORVANE_PER_KEYBOARD_LOCKED(CORVANE_RESET_LOCKED_ARRAY)
    CORVANE_PER_KEYBOARD(CORVANE_RESET_ARRAY)
}

void resetRuntimeStateForDefaults() {
    // Each runtime value gets its last column: for example, programPaused is left as it is and
    // fullBoundsRight becomes 1600.
    CORVANE_RUNTIME_VALUES(CORVANE_RESET_VALUE)
    emptyUnder(keyDecisionBufferMutex, keyDecisionBuffer);
    emptyUnder(savedKeyboardAssignmentsMutex, savedKeyboardAssignments);
    emptyUnder(lastSavedMouseBenchmarksMutex, lastSavedMouseBenchmarks);
    emptyUnder(mouseResidesOnMonitorMutex, mouseResidesOnMonitor);
}

void resetDeviceStateAfterMonitorCheck(int64_t now) {
    // The four sums are KEPT in resetRuntimeStateForDefaults, so they are zeroed only here.
    rawInputBenchDeltaX = 0;
    rawInputBenchDeltaY = 0;
    mouseHookInputBenchDeltaX = 0;
    mouseHookInputBenchDeltaY = 0;
    // defaultMonitor is read as the monitor check left it, not as the runtime reset wrote it.
    onScreen[0] = defaultMonitor.load();
    // mouseBenchingSince is KEPT in the runtime reset, so speed measuring restarts from now.
    mouseBenchingSince = now;
    // Only the two digitizer maps are emptied; mapHidDeviceHandlesToDescriptions keeps its
    // entries.
    emptyUnder(hidDeviceDescriptionToMonitorDescriptionMapMutex,
               hidDeviceDescriptionToMonitorDescriptionMap);
    emptyUnder(mapHidDeviceHandlesToScreensMutex, mapHidDeviceHandlesToScreens);
}
