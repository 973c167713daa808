// Entry points of other parts of the program that the mouse-input thread calls: the
// multi-mouse decision lookup, the speed-benchmark save check, the digitizer-to-monitor
// learning and window placement.
#pragma once

#include <windows.h>

// The hook's question for a button or wheel message: swallow it?
bool determineMouseRawInputResult(WPARAM message, LPARAM event);
// Saves the settings when a mouse's speed benchmark is new or has drifted. Thread body.
void checkForBenchmarkSaveNeeded();
// Pairs a digitizer with the screen of a touch-down seen just before its release. Thread body.
void checkAssignHidToMonitor(void* device);
// Re-homes minimised windows onto a screen, at most once every 50 ms.
void setWindowPlacements(int screen);
