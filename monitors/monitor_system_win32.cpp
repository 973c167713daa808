// The monitor model's system calls on Windows: monitor enumeration with device names, device
// ids and DPI scales, and the pointer position. Any thread.
#include <windows.h>

#include <cstring>
#include <exception>
#include <string>

#include "monitors/monitor_system_win32.h"
#include "monitors/screens.h"
#include "state/corvane.h"
#include "state/device_slots.h"
#include "state/globals.h"

namespace {

// The monitor's effective DPI / 96; 1.0 without the DPI entry point or when the query fails.
float GetMonitorScalingFactor(HMONITOR monitor) {
    const GetDpiForMonitorFn getDpi = Corvane::Instance()->getDpiForMonitorFn;
    if (getDpi == nullptr) {
        return 1.0f;
    }
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (getDpi(monitor, 0 /* MDT_EFFECTIVE_DPI */, &dpiX, &dpiY) != 0) {
        return 1.0f;
    }
    return static_cast<float>(dpiX) / 96.0f;
}

std::string boundedText(const char* text, size_t capacity) {
    return std::string(text, strnlen(text, capacity));
}

// The DeviceID of the first display device of that GDI name that has one.
std::string displayDeviceId(const std::string& deviceName) {
    DISPLAY_DEVICEA device{};
    device.cb = sizeof(device);
    for (DWORD i = 0; EnumDisplayDevicesA(deviceName.c_str(), i, &device, 0); ++i) {
        std::string id = boundedText(device.DeviceID, sizeof(device.DeviceID));
        if (!id.empty()) {
            return id;
        }
        device = DISPLAY_DEVICEA{};
        device.cb = sizeof(device);
    }
    return std::string();
}

MonitorRects::MonitorInfo describeMonitor(HMONITOR monitor, const RECT& rect) {
    MonitorRects::MonitorInfo info;
    info.rect = RectI{rect.left, rect.top, rect.right, rect.bottom};
    info.scale = GetMonitorScalingFactor(monitor);
    MONITORINFOEXA details{};
    details.cbSize = sizeof(details);
    info.deviceName = GetMonitorInfoA(monitor, &details)
                          ? boundedText(details.szDevice, sizeof(details.szDevice))
                          : std::string("UnknownDisplay");
    if (!info.deviceName.empty()) {
        info.deviceId = displayDeviceId(info.deviceName);
    }
    if (info.deviceId.empty()) {
        info.deviceId = "UnknownEDID";
    }
    return info;
}

// Appends one record per monitor and always goes on to the next monitor.
BOOL CALLBACK MonitorEnumProc(HMONITOR monitor, HDC, LPRECT rect, LPARAM data) {
    auto* list = reinterpret_cast<MonitorRects::List*>(data);
    if (rect == nullptr) {
        return TRUE;
    }
    try {
        list->push_back(describeMonitor(monitor, *rect));
    } catch (const std::exception&) {
        // Out of memory: the monitor is left out of this list; the next check tries again.
    }
    return TRUE;
}

class Win32MonitorSystem : public MonitorSystem {
  public:
    MonitorRects::List enumerateMonitors() override {
        MonitorRects::List list;
        EnumDisplayMonitors(nullptr, nullptr, MonitorEnumProc, reinterpret_cast<LPARAM>(&list));
        return list;
    }

    PointI cursorPosition() override {
        POINT point{};
        GetCursorPos(&point);
        return PointI{point.x, point.y};
    }
};

}  // namespace

MonitorSystem& platformMonitorSystem() {
    static Win32MonitorSystem system;
    return system;
}

bool monitorTopLeftOf(HWND window, PointI& topLeft) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (monitor == nullptr || !GetMonitorInfoA(monitor, &info)) {
        return false;
    }
    topLeft = PointI{info.rcMonitor.left, info.rcMonitor.top};
    return true;
}

HMONITOR monitorOfScreen(int32_t screen) {
    if (!isValidIndex(screen) || screen >= boundedCount(screenCount)) {
        return nullptr;
    }
    const ScreenInfo record = screenRecord(screen);
    const POINT centre{record.left + record.width / 2, record.top + record.height / 2};
    return MonitorFromPoint(centre, MONITOR_DEFAULTTONULL);
}
