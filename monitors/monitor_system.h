// The system calls of the monitor model: enumerating the monitors and reading the pointer
// position. The Windows implementation is platformMonitorSystem (monitor_system_win32.h);
// tests pass a fake with any layout. Any thread.
#pragma once

#include <vector>

#include "monitors/monitor_rects.h"
#include "support/geometry.h"

class MonitorSystem {
  public:
    virtual ~MonitorSystem() = default;
    // Every monitor of the virtual desktop, in the system's enumeration order.
    virtual MonitorRects::List enumerateMonitors() = 0;
    virtual PointI cursorPosition() = 0;
};
