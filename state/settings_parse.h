// The settings reader's rules: CONFIG.ini text to settings state. Plain C++; main thread.
#pragma once

#include <string>

#include "state/settings_state.h"

// Reads the file's text (lines ended by CR LF, LF or CR alone) on top of start: lines change the
// values they name, entries are added to the maps and monitorOrdering. The installation type
// starts unknown. Malformed lines are skipped; no input makes it fail. A section without its
// end marker ends where another section starts (for keyboard and mouse entries also at a
// setting line, which is then read), and at the end of the text; sectionsRepaired, when given,
// tells whether that happened.
SettingsState parseSettingsText(const std::string& text, SettingsState start = SettingsState{},
                                bool* sectionsRepaired = nullptr);
