// Touch-digitizer-to-monitor learning rules; see digitizer_learning.h.
#include "monitors/digitizer_learning.h"

#include <mutex>

#include "state/globals.h"
#include "state/settings_saver.h"
#include "support/device_description.h"

void learnDigitizerScreen(DeviceHandle device, int64_t nowMs) {
    // Taken together, so that a touch-down arriving meanwhile is not half consumed.
    const int64_t touchDown = lastTouchDownEventTime.exchange(-1);
    const int32_t screen = lastTouchScreen.exchange(-1);
    // With a touch-down at 1000 ms, a step at 1099 ms pairs the digitizer and one at 1100 ms does
    // not.
    if (touchDown == -1 || screen == -1 || nowMs - touchDown >= DIGITIZER_PAIRING_WINDOW_MS) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
        // try_emplace inserts only for a new device; for a known one entry points at its current
        // screen and added is false.
        const auto [entry, added] = mapHidDeviceHandlesToScreens.try_emplace(device, screen);
        if (!added && entry->second == screen) {
            // The same screen again changes nothing, so no settings save is requested.
            return;
        }
        entry->second = screen;
    }
    // Called after the map lock is released.
    noteSettingsChange();  // the digitizer's monitor is kept in CONFIG.ini
}

std::vector<std::pair<DeviceHandle, int32_t>> currentDigitizerScreens() {
    std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
    // A copy, so the caller reads device names without holding the lock.
    return {mapHidDeviceHandlesToScreens.begin(), mapHidDeviceHandlesToScreens.end()};
}

void rememberDigitizerPairings(const std::vector<DigitizerPairing>& pairings,
                               const MonitorRects::List& monitors) {
    for (const DigitizerPairing& pairing : pairings) {
        // The screen indexes the sorted monitor list, so a pairing whose screen is outside the
        // current list is dropped, as is one with an unstorable name.
        if (!isStorableDeviceId(pairing.name) || pairing.screen < 0 ||
            pairing.screen >= static_cast<int32_t>(monitors.size())) {
            continue;
        }
        const std::string& monitorId = monitors[static_cast<size_t>(pairing.screen)].deviceId;
        if (!isStorableDeviceId(monitorId)) {
            continue;
        }
        // Taken per pairing, never while the screen map's lock is held.
        std::lock_guard<std::mutex> lock(hidDeviceDescriptionToMonitorDescriptionMapMutex);
        hidDeviceDescriptionToMonitorDescriptionMap[pairing.name] = monitorId;
    }
}
