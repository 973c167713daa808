// Reading and writing CONFIG.ini on disk (placeholder until the settings file lands).
#include "engine/settings.h"

void loadSettingsFromINI() {}
void saveSettingsToINI() {}
