// The settings writer's rules: settings state to CONFIG.ini text. Plain C++; any thread.
#pragma once

#include <string>
#include <vector>

#include "state/settings_state.h"

// The whole file with LF line ends: the settings block, then the four sections.
// connectedMonitorIds are the monitors now connected, in list order; those without an entry in
// monitorOrdering get an unnumbered line so the user can number them in the file.
std::string buildSettingsText(const SettingsState& state,
                              const std::vector<std::string>& connectedMonitorIds,
                              const std::string& installedVersion);

// The bytes on disk: every LF becomes CR LF.
std::string withCrLfLineEnds(const std::string& text);
