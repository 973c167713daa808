// The mouse registry. Mouse-input thread.
#include "input/multi_mouse/mouse_registry.h"

#include <algorithm>
#include <string>

#include "input/ghost_pointer/ghost_state.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "monitors/monitor_rects.h"
#include "monitors/screens.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/settings_saver.h"
#include "support/device_description.h"

namespace {

constexpr int64_t PEN_QUIET_MS = 150;
constexpr int32_t FIRST_ICON_SIZE = 32;

int32_t indexIn(const std::atomic<DeviceHandle>* devices, int32_t count, DeviceHandle device) {
    const int32_t bounded = boundedCount(count);
    for (int32_t i = 0; i < bounded; ++i) {
        if (devices[i].load(std::memory_order_relaxed) == device) {
            return i;
        }
    }
    return -1;
}

// A registered mouse with this (readable) name, -1 when none: a reconnected mouse.
int32_t indexOfName(const std::string& name) {
    if (name.empty()) {
        return -1;  // nameless mice are told apart by their handles only
    }
    std::lock_guard<std::mutex> lock(mouseNamesMutex);
    const int32_t count = boundedCount(mouseCount);
    for (int32_t i = 0; i < count; ++i) {
        if (mouseNames[i] == name) {
            return i;
        }
    }
    return -1;
}

void listAsNotMouse(DeviceHandle device) {
    const int32_t count = notMouseCount.load();
    if (count < MAX_DEVICES) {
        notMice[count] = device;
        notMouseCount = count + 1;
    }
}

// The screen of a new mouse: its saved monitor when that is connected, else the default one.
int32_t homeScreenOf(const std::string& name) {
    if (isStorableDeviceId(name)) {
        std::string monitor;
        {
            std::lock_guard<std::mutex> lock(mouseResidesOnMonitorMutex);
            const auto found = mouseResidesOnMonitor.find(name);
            if (found != mouseResidesOnMonitor.end()) {
                monitor = found->second;
            }
        }
        if (!monitor.empty()) {
            const auto infos = monitorRects.monitorInfos();
            const int32_t count = boundedCount(infos->size());
            for (int32_t i = 0; i < count; ++i) {
                if ((*infos)[static_cast<size_t>(i)].deviceId == monitor) {
                    return i;
                }
            }
        }
    }
    return defaultMonitor.load();
}

float savedBenchmarkOf(const std::string& name) {
    if (isStorableDeviceId(name)) {
        std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
        const auto found = lastSavedMouseBenchmarks.find(name);
        if (found != lastSavedMouseBenchmarks.end()) {
            return found->second;
        }
    }
    return 1.0f;
}

int32_t registerMouse(DeviceHandle device, const std::string& name, int64_t now,
                      MouseInputServices& services) {
    const int32_t m = mouseCount.load();
    mice[m] = device;
    {
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        mouseNames[m] = name;
    }
    iconWidth[m] = FIRST_ICON_SIZE;
    iconHeight[m] = FIRST_ICON_SIZE;
    foregroundWindows[m] = nullptr;
    // Until a mouse registers, mouse 0 stands for the one pointer and the hook keeps its places,
    // which are this mouse's own: its first raw input may be read after the hook has taken its
    // moves and clicks. A mouse that joins others starts at the default points.
    if (m > 0) {
        const int32_t screensInUse = boundedCount(screenCount);
        for (int32_t s = 0; s < screensInUse; ++s) {
            setDefaultMousePosition(m, s);
        }
    }
    onScreen[m] = homeScreenOf(name);
    mouseSpeedBenchmarks[m] = savedBenchmarkOf(name);
    mouseButtonDownBits[m] = 0;
    mouseLastMoved[m] = now;
    mouseHasSomeKeyboard[m] = false;
    mouseCount = m + 1;
    noteSettingsChange();  // a new mouse and its monitor are listed in CONFIG.ini
    services.createGhostPointers(m);
    pairKeyboardsWithNewMouse(m);
    return m;
}

}  // namespace

int32_t registeredMouseIndex(DeviceHandle device) {
    return indexIn(mice, mouseCount.load(), device);
}

bool otherMouseHoldsButton(int32_t mouse) {
    const int32_t count = boundedCount(mouseCount);
    for (int32_t i = 0; i < count; ++i) {
        if (i != mouse && mouseButtonDownBits[i].load(std::memory_order_relaxed) != 0) {
            return true;
        }
    }
    return false;
}

int32_t getCurrentRawMouse(const RawInputRecord& record, int64_t now,
                           MouseInputServices& services) {
    const int32_t known = registeredMouseIndex(record.device);
    if (known >= 0) {
        return known;
    }
    if (indexIn(notMice, notMouseCount.load(), record.device) >= 0) {
        return -1;
    }
    if (now - lastPenEventOccurred.load() <= PEN_QUIET_MS || mixedMouseMovement.load() ||
        otherMouseHoldsButton(-1)) {
        return -1;
    }
    if (!multiMouseEnabled.load() && mouseCount.load() == 0) {
        return -1;  // nothing to reconnect and nothing to register
    }
    if (services.rawDeviceInfoReadable(record) && services.rawMessageExtraInfo(record) != 0) {
        listAsNotMouse(record.device);  // emulates a mouse: a touch digitizer
        return -1;
    }
    const RawMouseData& raw = record.mouse;
    const bool moves = raw.lastX != 0 || raw.lastY != 0;
    if (!moves && raw.buttonFlags != RawMouseButton::LEFT_DOWN) {
        return -1;
    }
    const std::string name = services.rawDeviceName(record);
    const int32_t reconnected = indexOfName(name);
    if (reconnected >= 0) {
        mice[reconnected] = record.device;
        return reconnected;
    }
    if (mouseCount.load() >= MAX_DEVICES || !multiMouseEnabled.load()) {
        return -1;
    }
    return registerMouse(record.device, name, now, services);
}

void setDefaultMousePosition(int mouse, int screen) {
    if (mouse < 0 || screen < 0 || mouse >= MAX_DEVICES || screen >= MAX_DEVICES) {
        return;
    }
    screenLastMouse[mouse][screen] = defaultPointOnScreen(screenRecord(screen));
}

void resetMouseBitFlags() {
    const int32_t count = boundedCount(mouseCount);
    for (int32_t m = 0; m < count; ++m) {
        mouseButtonDownBits[m] = 0;
    }
}
