// What the settings writer takes from the monitor model and the multi-mouse engine. Called by
// saveSettingsToINI while it holds fileMutex, on the saving thread; each takes the locks of the
// containers it touches itself.
#pragma once

#include <string>
#include <vector>

// The device ids of the connected monitors, in the order of the monitor list.
std::vector<std::string> currentMonitorIdsForSettings();

// Stores the monitor of every mouse registered in this run in mouseResidesOnMonitor.
void refreshMouseMonitorAssignmentsForSettings();

// Turns the current touch-digitizer-to-screen pairings into saved ones in
// hidDeviceDescriptionToMonitorDescriptionMap.
void refreshHidMonitorAssociationsForSettings();
