// The settings reader's rules: CONFIG.ini text to settings state. Plain C++; main thread.
#pragma once

#include <string>

#include "engine/settings_state.h"

// Reads the file's text (lines ended by LF or CR LF) on top of start: lines change the values
// they name, entries are added to the maps and monitorOrdering. The installation type starts
// unknown. Malformed lines are skipped; no input makes it fail.
SettingsState parseSettingsText(const std::string& text, SettingsState start = SettingsState{});
