// Each registered mouse's monitor by device name. Mouse-input thread and the settings writer.
#include "input/multi_mouse/mouse_monitor_assignments.h"

#include <string>

#include "monitors/monitor_rects.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "support/device_description.h"

void updateMouseMonitorAssignments() {
    const auto infos = monitorRects.monitorInfos();
    const int count = boundedCount(mouseCount);
    for (int m = 0; m < count; ++m) {
        const int screen = onScreen[m];
        if (screen < 0 || screen >= static_cast<int>(infos->size())) {
            continue;
        }
        const std::string& monitorId = (*infos)[static_cast<size_t>(screen)].deviceId;
        if (!isStorableDeviceId(monitorId)) {
            continue;
        }
        std::string name;
        {
            std::lock_guard<std::mutex> lock(mouseNamesMutex);
            name = mouseNames[m];
        }
        if (!isStorableDeviceId(name)) {
            continue;  // a mouse whose name could not be read is known for this run only
        }
        std::lock_guard<std::mutex> lock(mouseResidesOnMonitorMutex);
        mouseResidesOnMonitor[name] = monitorId;
    }
}
