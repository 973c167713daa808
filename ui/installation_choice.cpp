// The first-run choice of installation type; see installation_choice.h. Main thread.
#include "ui/installation_choice.h"

#include "state/globals.h"
#include "state/settings_saver.h"

void applyInstallationChoice(InstallationChoice choice) {
    const bool multi = choice == InstallationChoice::SeveralMiceOrKeyboards;
    foundDefaultInstallationType = true;
    defaultInstallationMulti = multi;
    if (!multi) {
        multiMouseEnabled = false;
        returnFocusOnMouseChange = false;
        dontReturnKeyboardFocusOnMouseMoveSameScreen = false;
        hideInactiveCursors = false;
        multiKeyboardEnabled = false;
    }
    // Set directly: no notification and no reset request at this point of the start-up.
    programPaused = false;
    // Saved soon, also when the configuration window that opens next is never closed.
    noteSettingsChange();
}
