// Moves settings between the program-wide state and a SettingsState value. Any thread; takes
// one container lock at a time.
#include "state/settings_globals.h"

#include <mutex>

#include "state/device_slots.h"
#include "state/globals.h"
#include "support/device_description.h"

namespace {

// The copy is made while the guard is held and returned by value, so the caller never touches the
// shared container unlocked.
template <typename T>
T copyUnder(std::mutex& mutex, const T& container) {
    std::lock_guard<std::mutex> lock(mutex);
    return container;
}

// A reader under the same mutex sees either the whole old or the whole new container.
template <typename T>
void replaceUnder(std::mutex& mutex, T& container, const T& value) {
    std::lock_guard<std::mutex> lock(mutex);
    container = value;
}

}  // namespace

// Each row expands to one load into the state, so a row added to CORVANE_SETTINGS is snapshotted
// with no change here.
#define CORVANE_SNAPSHOT_SETTING(name, type, start, ...) state.name = name.load();
SettingsState snapshotScalarSettings() {
    SettingsState state;
    CORVANE_SETTINGS(CORVANE_SNAPSHOT_SETTING)
    return state;
}
#undef CORVANE_SNAPSHOT_SETTING

#define CORVANE_APPLY_SETTING(name, type, start, ...) name.store(state.name);
// The mirror of the snapshot: each row stores the state's value into its program-wide variable.
void applyScalarSettings(const SettingsState& state){CORVANE_SETTINGS(CORVANE_APPLY_SETTING)}
#undef CORVANE_APPLY_SETTING

// Scalars are copied first, then each container under its own mutex, released before the next is
// taken, so no two of these mutexes are ever held together.
SettingsState snapshotSettings() {
    SettingsState state = snapshotScalarSettings();
    state.savedKeyboardAssignments =
        copyUnder(savedKeyboardAssignmentsMutex, savedKeyboardAssignments);
    state.lastSavedMouseBenchmarks =
        copyUnder(lastSavedMouseBenchmarksMutex, lastSavedMouseBenchmarks);
    state.mouseResidesOnMonitor = copyUnder(mouseResidesOnMonitorMutex, mouseResidesOnMonitor);
    state.hidDeviceDescriptionToMonitorDescriptionMap =
        copyUnder(hidDeviceDescriptionToMonitorDescriptionMapMutex,
                  hidDeviceDescriptionToMonitorDescriptionMap);
    state.monitorOrdering = copyUnder(monitorOrderingMutex, monitorOrdering);
    return state;
}

// Scalars are stored first, then the containers are replaced one by one, so a reader between steps
// may see new scalars beside old containers.
void applySettings(const SettingsState& state) {
    applyScalarSettings(state);
    replaceUnder(savedKeyboardAssignmentsMutex, savedKeyboardAssignments,
                 state.savedKeyboardAssignments);
    replaceUnder(lastSavedMouseBenchmarksMutex, lastSavedMouseBenchmarks,
                 state.lastSavedMouseBenchmarks);
    replaceUnder(mouseResidesOnMonitorMutex, mouseResidesOnMonitor, state.mouseResidesOnMonitor);
    replaceUnder(hidDeviceDescriptionToMonitorDescriptionMapMutex,
                 hidDeviceDescriptionToMonitorDescriptionMap,
                 state.hidDeviceDescriptionToMonitorDescriptionMap);
    replaceUnder(monitorOrderingMutex, monitorOrdering, state.monitorOrdering);
}

void recordCurrentMouseBenchmarks() {
    // The names and benchmarks are gathered under mouseNamesMutex and merged only after it is
    // released, so the two mutexes are never held at once.
    std::vector<std::pair<std::string, float>> current;
    {
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        const int32_t count = boundedCount(mouseCount);
        for (int32_t m = 0; m < count; ++m) {
            // A name that fails isStorableDeviceId is skipped and never reaches
            // lastSavedMouseBenchmarks.
            if (isStorableDeviceId(mouseNames[m])) {
                current.emplace_back(mouseNames[m], mouseSpeedBenchmarks[m].load());
            }
        }
    }
    std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
    for (const auto& [name, benchmark] : current) {
        // Assignment overwrites a mouse already recorded and adds a new one; entries of mice not
        // present now stay as they were.
        lastSavedMouseBenchmarks[name] = benchmark;
    }
}
