// The monitor check on Windows (placeholder until the monitor model lands).
#include "monitors/screens.h"

void checkMonitors() {}
