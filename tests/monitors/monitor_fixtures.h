// Test doubles of the monitor model: a monitor system with any layout, and a fixture that puts
// the program-wide state back to its start values around each test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "monitors/monitor_rects.h"
#include "monitors/monitor_system.h"
#include "state/globals.h"
#include "tests/state/program_state.h"

class FakeMonitorSystem : public MonitorSystem {
  public:
    MonitorRects::List monitors;
    PointI cursor{0, 0};

    MonitorRects::List enumerateMonitors() override { return monitors; }
    PointI cursorPosition() override { return cursor; }
};

inline MonitorRects::MonitorInfo monitorAt(int left, int top, int right, int bottom, std::string id,
                                           float scale = 1.0f) {
    MonitorRects::MonitorInfo info;
    info.rect = RectI{left, top, right, bottom};
    info.deviceName = "\\\\.\\DISPLAY" + id;
    info.deviceId = std::move(id);
    info.scale = scale;
    return info;
}

// Touch digitizers as the program knows them: by handle (this run), by name (saved pairing).
inline void knowDigitizer(DeviceHandle device, const std::string& name) {
    std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToDescriptionsMutex);
    mapHidDeviceHandlesToDescriptions[device] = name;
}
inline void saveDigitizerMonitor(const std::string& name, const std::string& monitorId) {
    std::lock_guard<std::mutex> lock(hidDeviceDescriptionToMonitorDescriptionMapMutex);
    hidDeviceDescriptionToMonitorDescriptionMap[name] = monitorId;
}
inline void pairDigitizer(DeviceHandle device, int screen) {
    std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
    mapHidDeviceHandlesToScreens[device] = screen;
}
// The digitizer's screen; -1 when it has none.
inline int digitizerScreen(DeviceHandle device) {
    std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
    const auto found = mapHidDeviceHandlesToScreens.find(device);
    return found == mapHidDeviceHandlesToScreens.end() ? -1 : found->second;
}

// Start values of everything the monitor check reads or resets.
class MonitorStateTest : public ::testing::Test {
  protected:
    FakeMonitorSystem system;

    void SetUp() override {
        resetProgramState();
        monitorRects.update(system, {});
    }

    void TearDown() override {
        resetProgramState();
        system.monitors.clear();
        monitorRects.update(system, {});
    }
};
