// Arrival and removal of raw-input devices. Mouse-input thread (digitizers and mice) and
// keyboard-input thread (keyboards). One container lock at a time.
#include "input/raw_input/device_changes.h"

#include <algorithm>

#include "input/ghost_pointer/ghost_state.h"
#include "input/ghost_pointer/ghost_window_identity.h"
#include "input/multi_keyboard/key_path.h"
#include "input/multi_mouse/mouse_monitor_assignments.h"
#include "input/multi_mouse/mouse_registry.h"
#include "input/multi_mouse/speed_calibration.h"
#include "monitors/hid_monitor_associations.h"
#include "state/device_slots.h"
#include "state/globals.h"

namespace {

int indexOf(const std::atomic<DeviceHandle>* devices, int count, DeviceHandle device) {
    for (int i = 0; i < count && i < MAX_DEVICES; ++i) {
        if (devices[i] == device) {
            return i;
        }
    }
    return -1;
}

// Slot i takes what slot `next` holds, for every row of a device list.
#define CORVANE_MOVE_DOWN(name, type, start, afterRestoreDefaults) name[i] = name[next].load();
#define CORVANE_MOVE_DOWN_LOCKED(name, type, start, afterRestoreDefaults) \
    {                                                                     \
        std::lock_guard<std::mutex> lock(name##Mutex);                    \
        name[i] = name[next];                                             \
    }

void closeMouseGap(int m, int count, DeviceChangeSystem& system) {
    const int screensInUse = boundedCount(screenCount.load());
    for (int i = m; i < count - 1; ++i) {
        const int next = i + 1;
        CORVANE_PER_MOUSE(CORVANE_MOVE_DOWN)
        CORVANE_GHOST_PER_MOUSE(CORVANE_MOVE_DOWN)
        CORVANE_PER_MOUSE_LOCKED(CORVANE_MOVE_DOWN_LOCKED)
        system.moveGhostCursor(next, i);
        for (int s = 0; s < screensInUse; ++s) {
            screenLastMouse[i][s] = screenLastMouse[next][s].load();
        }
    }
    // The vacated slot keeps no copy of another mouse's windows, nor destroyed ones: a mouse
    // registered there later replaces (and destroys) whatever windows its slot names.
    // Nor a wish that no request to a window of its own will ever serve.
    if (count > 1) {
        ghostCursorWnds[count - 1] = nullptr;
        ghostCursorWndsInv[count - 1] = nullptr;
        ghostWish[count - 1] = GhostWish::None;
    }
}

void closeKeyboardGap(int k, int count) {
    for (int i = k; i < count - 1; ++i) {
        const int next = i + 1;
        CORVANE_PER_KEYBOARD(CORVANE_MOVE_DOWN)
        CORVANE_PER_KEYBOARD_LOCKED(CORVANE_MOVE_DOWN_LOCKED)
    }
}

// A keyboard's pairing names a mouse too (-1 and -2 are no mouse and stay): a pairing with the
// removed mouse becomes non-assigned and provisional.
void unpairKeyboardsFrom(int m) {
    const int keyboardsInUse = boundedCount(keyboardCount.load());
    for (int k = 0; k < keyboardsInUse; ++k) {
        const int paired = keyboardAssignedToMouse[k];
        if (paired == m) {
            keyboardAssignedToMouseSolid[k] = false;
        }
        keyboardAssignedToMouse[k] = indexAfterRemoval(paired, m, -1);
    }
}

void renumberGhostWindows(int count, DeviceChangeSystem& system) {
    for (int i = 0; i < count; ++i) {
        system.setWindowUserData(ghostCursorWnds[i], ghostWindowUserData(i, false));
        system.setWindowUserData(ghostCursorWndsInv[i], ghostWindowUserData(i, true));
    }
}

void forgetNotMouse(DeviceHandle device) {
    const int count = boundedCount(notMouseCount.load());
    const int found = indexOf(notMice, count, device);
    if (found < 0) {
        return;
    }
    for (int i = found; i < count - 1; ++i) {
        notMice[i] = notMice[i + 1].load();
    }
    notMouseCount = count - 1;
}

void refreshViewIfOpen(DeviceChangeSystem& system) {
    if (viewKeyboardAssignmentsWindow != nullptr) {
        system.refreshKeyboardAssignmentsView();
    }
}

void removeRegisteredMouse(int m, DeviceChangeSystem& system) {
    const int count = mouseCount;
    resetMouseSpeedBenchmarking(system.now());

    system.hideWindow(ghostCursorWnds[m]);
    system.hideWindow(ghostCursorWndsInv[m]);
    // The windows go with the mouse, except those of the only mouse: they stay for the pointer.
    if (count > 1) {
        system.destroyOwnWindow(ghostCursorWndsInv[m]);
        system.destroyOwnWindow(ghostCursorWnds[m]);
    }
    closeMouseGap(m, count, system);
    unpairKeyboardsFrom(m);
    mouseCount = count - 1;
    renumberGhostWindows(count - 1, system);

    const bool currentWent = currentMouse == m;
    renumberMouseIndices(m);
    if (currentWent) {
        // Mouse 0 takes the pointer, at its own place.
        currentMouseChanged = false;
        const int screen = onScreen[0];
        if (screen >= 0 && screen < MAX_DEVICES) {
            system.putPointerAt(screenLastMouse[0][screen]);
        }
        system.hideGhostCursor(0);
    }
    // The screen-switch macro then moves the current mouse.
    lastMouseMoved = currentMouse.load();
    resetMouseBitFlags();
}

}  // namespace

void touchDeviceArrived(DeviceHandle device, const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(hidDeviceDescriptionToMonitorDescriptionMapMutex);
        if (hidDeviceDescriptionToMonitorDescriptionMap.count(name) == 0) {
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToDescriptionsMutex);
        mapHidDeviceHandlesToDescriptions[device] = name;
    }
    searchForHidToMonitorAssociations();
}

void removeMouse(DeviceHandle device, DeviceChangeSystem& system) {
    updateMouseMonitorAssignments();
    const int m = indexOf(mice, mouseCount, device);
    if (m >= 0) {
        removeRegisteredMouse(m, system);
    }
    forgetNotMouse(device);
    refreshViewIfOpen(system);
}

void removeKeyboard(DeviceHandle device, DeviceChangeSystem& system) {
    const int count = keyboardCount;
    const int k = indexOf(keyboards, count, device);
    if (k >= 0) {
        const bool selectionWent =
            assignKeyboardSelected == k && assignKeyboardPhase == AssignKeyboardPhase::AssignKb;
        closeKeyboardGap(k, count);
        renumberKeyboardIndices(k);
        forgetKeyboardOfCopies(k);
        keyboardCount = count - 1;
        if (selectionWent) {
            system.askForAnotherKeyboard();
        }
    }
    refreshViewIfOpen(system);
}

#define CORVANE_RENUMBER_INDEX(name, type, start, afterRestoreDefaults, fallback) \
    name = indexAfterRemoval(name, removed, fallback);

void renumberMouseIndices(int removed) {
    CORVANE_MOUSE_INDICES(CORVANE_RENUMBER_INDEX)
}

void renumberKeyboardIndices(int removed) {
    CORVANE_KEYBOARD_INDICES(CORVANE_RENUMBER_INDEX)
}
