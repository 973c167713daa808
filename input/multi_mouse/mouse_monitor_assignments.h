// Each registered mouse's monitor, remembered by device name and monitor device id so that a
// mouse comes back on its monitor. Runs before the settings are saved and on device removal.
#pragma once

// Stores the monitor device id of every registered mouse that is on a monitor with an id
// longer than 8 characters in mouseResidesOnMonitor under the mouse's name.
void updateMouseMonitorAssignments();
