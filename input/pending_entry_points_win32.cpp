// Stand-ins for entry points whose parts are not in this build yet. Each answers as the
// program does while that feature is idle: no multi-mouse decision swallows, no benchmark is
// saved, no digitizer is paired and no window is re-homed. Remove each one when its part lands.
#include "input/multi_device_entry_points.h"

bool determineMouseRawInputResult(WPARAM, LPARAM) {
    return false;
}

void checkForBenchmarkSaveNeeded() {}

void checkAssignHidToMonitor(void*) {}

void setWindowPlacements(int) {}
