// The settings file layer's own controls: where CONFIG.ini lives in this run, and the last step
// of a save, which tests replace to point it elsewhere or make it fail. Any thread.
#pragma once

#include <string>

#include "state/file_replace_win32.h"

// The folder CONFIG.ini is read from and written to: beside the program in portable mode,
// else the product folder under the user's roaming folder.
std::wstring settingsFolder();

// Replaces the step that puts the new CONFIG.ini in place; an empty step restores the real one.
void setSettingsReplaceStep(ReplaceFileStep step);
