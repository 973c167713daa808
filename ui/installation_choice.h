// The first-run choice of installation type and the settings it decides. Main thread.
#pragma once

// Command ids of the first-run dialog's two buttons.
constexpr int FIRST_RUN_CLASSIC_BUTTON_ID = 4;
constexpr int FIRST_RUN_MULTI_BUTTON_ID = 5;

enum class InstallationChoice { OneMouseOneKeyboard, SeveralMiceOrKeyboards };

// Records the installation type, switches the multi-device options off for one mouse and one
// keyboard (several leaves them as they are) and unpauses the program. Nothing is saved here:
// the next save of the settings writes the choice.
void applyInstallationChoice(InstallationChoice choice);
