// Which monitor each touch digitizer belongs to: learnt from touches, kept in CONFIG.ini.
#pragma once

// Pairs a digitizer with the screen of a touch-down seen just before its release. Thread body.
void checkAssignHidToMonitor(void* device);
// Turns the current digitizer-to-screen pairings into saved ones in
// hidDeviceDescriptionToMonitorDescriptionMap. Called by the settings writer.
void populateHidDeviceDescriptionToMonitorDescriptionMap();
