// Moves settings between the program-wide state and a SettingsState value. Any thread; takes
// one container lock at a time.
#include "engine/settings_globals.h"

#include <algorithm>
#include <mutex>

#include "engine/globals.h"
#include "support/device_description.h"

namespace {

// Each setting next to its program-wide variable.
struct BoolBinding {
    bool SettingsState::*field;
    std::atomic<bool>* variable;
};

const BoolBinding BOOL_BINDINGS[] = {
    {&SettingsState::foundDefaultInstallationType, &foundDefaultInstallationType},
    {&SettingsState::defaultInstallationMulti, &defaultInstallationMulti},
    {&SettingsState::separateMouseAndTouch, &separateMouseAndTouch},
    {&SettingsState::returnKeyboardFocus, &returnKeyboardFocus},
    {&SettingsState::dontReturnKeyboardFocusOnPenUpSameScreen,
     &dontReturnKeyboardFocusOnPenUpSameScreen},
    {&SettingsState::keyFocusOnPenUp, &keyFocusOnPenUp},
    {&SettingsState::confineMouseToCurrentScreen, &confineMouseToCurrentScreen},
    {&SettingsState::openOnCurrentWorkScreen, &openOnCurrentWorkScreen},
    {&SettingsState::runAtLogon, &runAtLogon},
    {&SettingsState::checkForUpdates, &checkForUpdates},
    {&SettingsState::showTrayIconOn, &showTrayIconOn},
    {&SettingsState::multiMouseEnabled, &multiMouseEnabled},
    {&SettingsState::returnFocusOnMouseChange, &returnFocusOnMouseChange},
    {&SettingsState::dontReturnKeyboardFocusOnMouseMoveSameScreen,
     &dontReturnKeyboardFocusOnMouseMoveSameScreen},
    {&SettingsState::hideInactiveCursors, &hideInactiveCursors},
    {&SettingsState::multiKeyboardEnabled, &multiKeyboardEnabled},
    {&SettingsState::enableLogging, &enableLogging},
    {&SettingsState::enableScreenSwitchMacro, &enableScreenSwitchMacro},
    {&SettingsState::enablePauseMacro, &enablePauseMacro},
    {&SettingsState::runescapeMode, &runescapeMode},
    {&SettingsState::enableWhenMouseBounded, &enableWhenMouseBounded},
};

struct IntBinding {
    int32_t SettingsState::*field;
    std::atomic<int32_t>* variable;
};

const IntBinding INT_BINDINGS[] = {
    {&SettingsState::screenSwitchMacroIsAltPlus, &screenSwitchMacroIsAltPlus},
    {&SettingsState::pauseMacroIsAltShiftPlus, &pauseMacroIsAltShiftPlus},
    {&SettingsState::runescapeModeDelayMs, &runescapeModeDelayMs},
};

template <typename T>
T copyUnder(std::mutex& mutex, const T& container) {
    std::lock_guard<std::mutex> lock(mutex);
    return container;
}

template <typename T>
void replaceUnder(std::mutex& mutex, T& container, const T& value) {
    std::lock_guard<std::mutex> lock(mutex);
    container = value;
}

}  // namespace

SettingsState snapshotScalarSettings() {
    SettingsState state;
    for (const BoolBinding& binding : BOOL_BINDINGS) {
        state.*binding.field = binding.variable->load();
    }
    for (const IntBinding& binding : INT_BINDINGS) {
        state.*binding.field = binding.variable->load();
    }
    return state;
}

void applyScalarSettings(const SettingsState& state) {
    for (const BoolBinding& binding : BOOL_BINDINGS) {
        binding.variable->store(state.*binding.field);
    }
    for (const IntBinding& binding : INT_BINDINGS) {
        binding.variable->store(state.*binding.field);
    }
}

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
    std::vector<std::pair<std::string, float>> current;
    {
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        const int32_t count = boundedCount(mouseCount);
        for (int32_t m = 0; m < count; ++m) {
            if (isStorableDeviceId(mouseNames[m])) {
                current.emplace_back(mouseNames[m], mouseSpeedBenchmarks[m].load());
            }
        }
    }
    std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
    for (const auto& [name, benchmark] : current) {
        lastSavedMouseBenchmarks[name] = benchmark;
    }
}
