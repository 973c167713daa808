// The settings file CONFIG.ini: read once at start-up, rewritten whole on save.
#pragma once

void loadSettingsFromINI();
void saveSettingsToINI();
