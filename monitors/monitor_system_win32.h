// The monitor model's system calls on Windows.
#pragma once

#include <windows.h>

#include <cstdint>

#include "monitors/monitor_system.h"
#include "support/geometry.h"

// Windows' own monitors and pointer.
MonitorSystem& platformMonitorSystem();
// The top-left corner of the monitor nearest the window; false when Windows cannot tell.
bool monitorTopLeftOf(HWND window, PointI& topLeft);
// The system's monitor that holds the screen's centre; null for no screen of that index.
HMONITOR monitorOfScreen(int32_t screen);
