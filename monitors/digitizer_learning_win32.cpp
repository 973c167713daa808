// Touch-digitizer-to-monitor learning over the system: short threads started by the
// mouse-input thread for every released contact, and the settings writer's thread.
#include "monitors/digitizer_learning_win32.h"

#include <windows.h>

#include "monitors/digitizer_learning.h"
#include "support/device_names.h"
#include "support/time_and_text.h"

void checkAssignHidToMonitor(void* device) {
    Sleep(DIGITIZER_LEARNING_DELAY_MS);
    learnDigitizerScreen(device, getTimeMillis());
}

void populateHidDeviceDescriptionToMonitorDescriptionMap() {
    std::vector<DigitizerPairing> pairings;
    for (const auto& [device, screen] : currentDigitizerScreens()) {
        pairings.push_back({readRawInputDeviceName(device), screen});
    }
    rememberDigitizerPairings(pairings, *monitorRects.monitorInfos());
}
