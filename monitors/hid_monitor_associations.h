// Restoring the saved touch-digitizer-to-monitor pairings. Runs on the mouse-input thread and
// on the threads of the monitor check.
#pragma once

// Gives every known digitizer without a screen the screen of its saved monitor.
void searchForHidToMonitorAssociations();
