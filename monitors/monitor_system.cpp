// Choice of the monitor system. Any thread.
#include "monitors/monitor_system.h"

#include <atomic>

namespace {

std::atomic<MonitorSystem*> installedSystem{nullptr};

}  // namespace

MonitorSystem& monitorSystem() {
    MonitorSystem* system = installedSystem.load();
    return system != nullptr ? *system : platformMonitorSystem();
}

void setMonitorSystem(MonitorSystem* system) {
    installedSystem = system;
}

#ifndef _WIN32
namespace {

// Hosts other than Windows have no displays of their own; their tests install one.
class NoDisplays : public MonitorSystem {
  public:
    MonitorRects::List enumerateMonitors() override { return {}; }
    PointI cursorPosition() override { return PointI{}; }
};

}  // namespace

MonitorSystem& platformMonitorSystem() {
    static NoDisplays none;
    return none;
}
#endif
