// Screens, desktop bounds and the monitor check.
#pragma once

// Re-reads the monitors and updates screens, bounds and the default screen when they changed.
void checkMonitors();
