// The monitor model's system calls on Windows.
#pragma once

#include "monitors/monitor_system.h"

// Windows' own monitors and pointer.
MonitorSystem& platformMonitorSystem();
