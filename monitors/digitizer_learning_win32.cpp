// Touch-digitizer-to-monitor learning. Short threads started by the mouse-input thread, and the
// saving thread.
#include "monitors/digitizer_learning_win32.h"

// Not built yet: no digitizer is paired.
void checkAssignHidToMonitor(void*) {}

// Not built yet: nothing to refresh before a save.
void refreshHidMonitorAssociationsForSettings() {}
