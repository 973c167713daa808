// The system calls of the monitor model: enumerating the monitors and reading the pointer
// position. The real implementation talks to Windows; tests install a fake with any layout.
// Any thread.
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

// The system the monitor model uses: the installed one, else the platform's own.
MonitorSystem& monitorSystem();
// Installs a system (tests); null puts the platform's own back.
void setMonitorSystem(MonitorSystem* system);
// The platform's own system: Windows' displays, or none on other hosts.
MonitorSystem& platformMonitorSystem();
