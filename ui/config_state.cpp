// The configuration window's view of the program-wide state. Configuration thread.
#include "state/globals.h"
#include "state/settings_globals.h"
#include "ui/config_controls.h"

// The file settings come as one snapshot, then the pause flag and pointer scale are added;
// writeConfigSettings stores the same three parts back.
ConfigSettings readConfigSettings() {
    ConfigSettings settings;
    static_cast<SettingsState&>(settings) = snapshotScalarSettings();
    settings.programPaused = programPaused;
    settings.scaleMouseCursor = scaleMouseCursor;
    return settings;
}

void writeConfigSettings(const ConfigSettings& settings) {
    applyScalarSettings(settings);
    programPaused = settings.programPaused;
    scaleMouseCursor = settings.scaleMouseCursor;
}
