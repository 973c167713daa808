// Everything CONFIG.ini holds, as one plain value: the settings reader parses text into it and
// then applies it to the program-wide state; the writer snapshots the state into it and builds
// the text from it. Member names are those of the program-wide variables.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "state/settings_list.h"

// The switches and numbers, with their defaults (the rows of state/settings_list.h): the one
// place of the settings' start values. The program-wide variables start with DEFAULT_SETTINGS,
// and a SettingsState starts from them.
#define CORVANE_SETTING_MEMBER(name, type, start, ...) type name = start;
struct SettingValues {
    CORVANE_SETTINGS(CORVANE_SETTING_MEMBER)
};
#undef CORVANE_SETTING_MEMBER

inline constexpr SettingValues DEFAULT_SETTINGS{};

struct SettingsState : SettingValues {
    // keyboard device name -> mouse device name, "window" or "none"
    std::map<std::string, std::string> savedKeyboardAssignments;
    // mouse device name -> speed benchmark
    std::map<std::string, float> lastSavedMouseBenchmarks;
    // mouse device name -> monitor device id
    std::map<std::string, std::string> mouseResidesOnMonitor;
    // touch digitizer device name -> monitor device id
    std::unordered_map<std::string, std::string> hidDeviceDescriptionToMonitorDescriptionMap;
    // monitor device id and position number (0 = excluded), in file order
    std::vector<std::pair<std::string, int32_t>> monitorOrdering;

    bool operator==(const SettingsState& other) const;
    bool operator!=(const SettingsState& other) const { return !(*this == other); }
};
