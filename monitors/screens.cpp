// Screens, desktop bounds and the monitor check. The check runs on the main thread, the
// instance-pipe thread and the configuration thread; the screen lookup on any thread.
// Lock order: the check's own lock first, then one container lock at a time.
#include "monitors/screens.h"

#include <algorithm>
#include <cstdint>

#include "monitors/hid_monitor_associations.h"
#include "monitors/monitor_rects.h"
#include "monitors/monitor_system.h"
#include "state/device_slots.h"
#include "state/globals.h"

namespace {

// Keeps two checks on different threads from interleaving their rewrites.
std::mutex monitorCheckMutex;

ScreenInfo screenOf(const MonitorRects::MonitorInfo& info) {
    return ScreenInfo{info.rect.left, info.rect.top, info.rect.right - info.rect.left,
                      info.rect.bottom - info.rect.top, info.scale};
}

bool holds(const ScreenInfo& screen, int x, int y) {
    const int64_t right = static_cast<int64_t>(screen.left) + screen.width;
    const int64_t bottom = static_cast<int64_t>(screen.top) + screen.height;
    return screen.left <= x && x < right && screen.top <= y && y < bottom;
}

// Same count and the same rectangles as the screen records (the scale is not compared).
bool layoutUnchanged(const MonitorRects::List& infos) {
    std::lock_guard<std::mutex> lock(screensMutex);
    if (static_cast<int>(infos.size()) != screenCount) {
        return false;
    }
    for (size_t s = 0; s < infos.size(); ++s) {
        const ScreenInfo fresh = screenOf(infos[s]);
        const ScreenInfo& held = screens[s];
        if (fresh.left != held.left || fresh.top != held.top || fresh.width != held.width ||
            fresh.height != held.height) {
            return false;
        }
    }
    return true;
}

// Rewrites the screen records and returns the bounding rectangle of all screens.
RectI rewriteScreens(const MonitorRects::List& infos, int count) {
    RectI bounds{0, 0, 640, 480};
    std::lock_guard<std::mutex> lock(screensMutex);
    if (count > 0) {
        bounds = infos[0].rect;
    }
    for (int s = 0; s < count; ++s) {
        const MonitorRects::MonitorInfo& info = infos[static_cast<size_t>(s)];
        screens[s] = screenOf(info);
        bounds.left = std::min(bounds.left, info.rect.left);
        bounds.top = std::min(bounds.top, info.rect.top);
        bounds.right = std::max(bounds.right, info.rect.right);
        bounds.bottom = std::max(bounds.bottom, info.rect.bottom);
    }
    screenCount = count;
    return bounds;
}

void forgetRestorePositions(int count) {
    std::lock_guard<std::mutex> lock(windowRestorePositionsMutex);
    for (int s = 0; s < count; ++s) {
        windowRestorePositions[s].clear();
    }
}

// Every mouse's remembered positions go back to the screens' default points, and its current
// screen is forgotten unless there is exactly one screen. Mouse 0 stands for the one pointer
// while no mouse is registered, so it is reset in every case.
void resetMousePlaces(const MonitorRects::List& infos, int count) {
    const int mice = std::max(mouseCount.load(), 1);
    for (int s = 0; s < count; ++s) {
        const PointI point = defaultPointOnScreen(screenOf(infos[static_cast<size_t>(s)]));
        for (int m = 0; m < mice; ++m) {
            screenLastMouse[m][s] = point;
        }
    }
    for (int m = 0; m < mice; ++m) {
        onScreen[m] = count == 1 ? 0 : -1;
    }
    onlyZeroOrOneScreen = count <= 1;
}

}  // namespace

PointI defaultPointOnScreen(const ScreenInfo& screen) {
    PointI point{screen.left + screen.width / 2, screen.top + screen.height / 2};
    if (screen.width > 100) {
        point.x += 21;
    }
    if (screen.height > 100) {
        point.y += 5;
    }
    return point;
}

ScreenInfo screenRecord(int32_t screen) {
    if (!isValidIndex(screen)) {
        return ScreenInfo{};
    }
    std::lock_guard<std::mutex> lock(screensMutex);
    return screens[screen];
}

int getScreenFromCoords(int x, int y) {
    std::lock_guard<std::mutex> lock(screensMutex);
    const int count = boundedCount(screenCount);
    for (int s = 0; s < count; ++s) {
        if (holds(screens[s], x, y)) {
            return s;
        }
    }
    return -1;
}

void setDefaultMonitor(MonitorSystem& system) {
    const PointI pointer = system.cursorPosition();
    defaultMonitor = std::max(getScreenFromCoords(pointer.x, pointer.y), 0);
}

void checkMonitors(MonitorSystem& system) {
    std::lock_guard<std::mutex> check(monitorCheckMutex);
    monitorRects.update(system);
    const auto infos = monitorRects.monitorInfos();
    if (layoutUnchanged(*infos)) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
        mapHidDeviceHandlesToScreens.clear();
    }
    const int count = boundedCount(infos->size());
    const RectI bounds = rewriteScreens(*infos, count);
    fullBoundsLeft = bounds.left;
    fullBoundsTop = bounds.top;
    fullBoundsRight = bounds.right;
    fullBoundsBottom = bounds.bottom;
    forgetRestorePositions(count);
    resetMousePlaces(*infos, count);
    lastMoveWasPen = false;
    searchForHidToMonitorAssociations();
    setDefaultMonitor(system);
}
