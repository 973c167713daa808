// Comparison of two settings values (the round trip and the tests rely on it).
#include "state/settings_state.h"

#include <tuple>

namespace {

#define CORVANE_SAME_SETTING(name, type, start, ...) a.name == b.name&&
bool sameValues(const SettingValues& a, const SettingValues& b) {
    return CORVANE_SETTINGS(CORVANE_SAME_SETTING) true;
}
#undef CORVANE_SAME_SETTING

auto containers(const SettingsState& s) {
    return std::tie(s.savedKeyboardAssignments, s.lastSavedMouseBenchmarks, s.mouseResidesOnMonitor,
                    s.hidDeviceDescriptionToMonitorDescriptionMap, s.monitorOrdering);
}

}  // namespace

bool SettingsState::operator==(const SettingsState& other) const {
    return sameValues(*this, other) && containers(*this) == containers(other);
}
