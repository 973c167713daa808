// The monitor check and the default screen with Windows' monitors and pointer. Main,
// instance-pipe and configuration threads.
#include "monitors/monitor_system_win32.h"
#include "monitors/screens.h"

void checkMonitors() {
    checkMonitors(platformMonitorSystem());
}

void setDefaultMonitor() {
    setDefaultMonitor(platformMonitorSystem());
}
