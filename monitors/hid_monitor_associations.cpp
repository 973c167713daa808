// Restoring the saved touch-digitizer-to-monitor pairings. Mouse-input thread and the threads
// of the monitor check. One container lock at a time.
#include "monitors/hid_monitor_associations.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "monitors/monitor_rects.h"
#include "state/globals.h"

namespace {

// The saved monitor id of a digitizer name; empty when none is saved.
std::string savedMonitorOf(const std::string& name) {
    // The id is returned as a copy so the lock is released before the caller goes on.
    std::lock_guard<std::mutex> lock(hidDeviceDescriptionToMonitorDescriptionMapMutex);
    const auto found = hidDeviceDescriptionToMonitorDescriptionMap.find(name);
    return found == hidDeviceDescriptionToMonitorDescriptionMap.end() ? std::string()
                                                                      : found->second;
}

int screenOfMonitorId(const MonitorRects::List& infos, const std::string& monitorId) {
    // Only the first screenCount entries are searched, so a monitor listed past that count gives
    // -1.
    const int count = std::min(static_cast<int>(infos.size()), screenCount.load());
    for (int s = 0; s < count; ++s) {
        // With repeated ids the lowest screen wins.
        if (infos[static_cast<size_t>(s)].deviceId == monitorId) {
            return s;
        }
    }
    return -1;
}

}  // namespace

void searchForHidToMonitorAssociations() {
    std::vector<std::pair<DeviceHandle, std::string>> digitizers;
    {
        // Copied so this lock is released before the loop takes the saved-map lock and the
        // screen-map lock.
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToDescriptionsMutex);
        digitizers.assign(mapHidDeviceHandlesToDescriptions.begin(),
                          mapHidDeviceHandlesToDescriptions.end());
    }
    // One list for all digitizers, so a rebuild during the loop cannot mix screen numbers of two
    // lists.
    const auto infos = monitorRects.monitorInfos();
    for (const auto& digitizer : digitizers) {
        const std::string monitorId = savedMonitorOf(digitizer.second);
        if (monitorId.empty()) {
            continue;
        }
        const int screen = screenOfMonitorId(*infos, monitorId);
        if (screen < 0) {
            continue;
        }
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
        const auto known = mapHidDeviceHandlesToScreens.find(digitizer.first);
        // A screen learnt in this run outranks the saved one; a missing entry or one holding -1 is
        // overwritten.
        const bool pairedThisRun =
            known != mapHidDeviceHandlesToScreens.end() && known->second != -1;
        if (!pairedThisRun) {
            // operator[] inserts the entry when the device has none yet.
            mapHidDeviceHandlesToScreens[digitizer.first] = screen;
        }
    }
}
