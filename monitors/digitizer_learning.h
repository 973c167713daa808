// The rules of touch-digitizer-to-monitor learning: a digitizer's released contact pairs it with
// the screen of the touch-down the mouse hook saw just before, and the pairings of the run become
// saved ones (device name to monitor device id) for CONFIG.ini. Learning threads and the thread
// that saves the settings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "monitors/monitor_rects.h"
#include "support/handles.h"

// Learning waits this long for the hook's view of the same tap.
constexpr int32_t DIGITIZER_LEARNING_DELAY_MS = 20;
// A touch-down at most this much older than the learning step (exclusive) pairs the digitizer.
constexpr int64_t DIGITIZER_PAIRING_WINDOW_MS = 100;

// The learning step after the wait: pairs the digitizer with lastTouchScreen when the pending
// touch-down is recent enough, then clears the pending touch-down in every case.
void learnDigitizerScreen(DeviceHandle device, int64_t nowMs);

// One pairing of the run with its digitizer's name as read now (empty when unreadable).
struct DigitizerPairing {
    std::string name;
    int32_t screen = -1;
};
// The current pairings of the run, for reading their names.
std::vector<std::pair<DeviceHandle, int32_t>> currentDigitizerScreens();
// Stores each pairing whose name and monitor id are storable in
// hidDeviceDescriptionToMonitorDescriptionMap, replacing the saved monitor of that name.
void rememberDigitizerPairings(const std::vector<DigitizerPairing>& pairings,
                               const MonitorRects::List& monitors);
