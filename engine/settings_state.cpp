// Comparison of two settings values (the round trip and the tests rely on it).
#include "engine/settings_state.h"

#include <tuple>

namespace {

auto fields(const SettingsState& s) {
    return std::tie(
        s.foundDefaultInstallationType, s.defaultInstallationMulti, s.separateMouseAndTouch,
        s.returnKeyboardFocus, s.dontReturnKeyboardFocusOnPenUpSameScreen, s.keyFocusOnPenUp,
        s.confineMouseToCurrentScreen, s.openOnCurrentWorkScreen, s.runAtLogon, s.checkForUpdates,
        s.showTrayIconOn, s.multiMouseEnabled, s.returnFocusOnMouseChange,
        s.dontReturnKeyboardFocusOnMouseMoveSameScreen, s.hideInactiveCursors,
        s.multiKeyboardEnabled, s.enableLogging, s.screenSwitchMacroIsAltPlus,
        s.enableScreenSwitchMacro, s.pauseMacroIsAltShiftPlus, s.enablePauseMacro, s.runescapeMode,
        s.runescapeModeDelayMs, s.enableWhenMouseBounded, s.savedKeyboardAssignments,
        s.lastSavedMouseBenchmarks, s.mouseResidesOnMonitor,
        s.hidDeviceDescriptionToMonitorDescriptionMap, s.monitorOrdering);
}

}  // namespace

bool SettingsState::operator==(const SettingsState& other) const {
    return fields(*this) == fields(other);
}
