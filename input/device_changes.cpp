// Arrival and removal of raw-input devices. Mouse-input thread (digitizers and mice) and
// keyboard-input thread (keyboards). One container lock at a time.
#include "input/device_changes.h"

#include <algorithm>

#include "engine/globals.h"
#include "input/mouse_monitor_assignments.h"
#include "input/multi_mouse/mouse_registry.h"
#include "input/multi_mouse/speed_calibration.h"
#include "monitors/hid_monitor_associations.h"

namespace {

// Linear search over the first `count` handles, also capped at MAX_DEVICES so an oversized count
// never reads past the array; the first match wins and -1 means the handle is not listed.
int indexOf(const std::atomic<DeviceHandle>* devices, int count, DeviceHandle device) {
    for (int i = 0; i < count && i < MAX_DEVICES; ++i) {
        if (devices[i] == device) {
            return i;
        }
    }
    return -1;
}

// Index `removed` leaves the range: indices above it move down by one, the removed one
// becomes `replacement`.
int afterRemoval(int index, int removed, int replacement) {
    // Example with removed 2 and replacement 0: index 2 becomes 0, 3 becomes 2, and 1 stays 1; -1
    // also stays, since it is below any removed index.
    if (index == removed) {
        return replacement;
    }
    return index > removed ? index - 1 : index;
}

// Slot i takes what slot `next` holds, for every row of a device list.
#define CORVANE_MOVE_DOWN(name, type, start, afterRestoreDefaults) name[i] = name[next].load();
// Each locked row is copied under its own mutex, taken and released per row, so only one container
// lock is held at a time.
#define CORVANE_MOVE_DOWN_LOCKED(name, type, start, afterRestoreDefaults) \
    {                                                                     \
        std::lock_guard<std::mutex> lock(name##Mutex);                    \
        name[i] = name[next];                                             \
    }

// Shifts every per-mouse row down over slot m: with count 3 and m 0, slot 0 takes slot 1 and slot
// 1 takes slot 2, leaving slot 2 holding its old values. Ghost cursors and each mouse's last
// position per screen move along the same way.
void closeMouseGap(int m, int count, DeviceChangeSystem& system) {
    // Capped so the per-screen copy stays inside each row.
    const int screensInUse = std::min(screenCount.load(), MAX_DEVICES);
    for (int i = m; i < count - 1; ++i) {
        const int next = i + 1;
        CORVANE_PER_MOUSE(CORVANE_MOVE_DOWN)
        CORVANE_PER_MOUSE_LOCKED(CORVANE_MOVE_DOWN_LOCKED)
        system.moveGhostCursor(next, i);
        for (int s = 0; s < screensInUse; ++s) {
            screenLastMouse[i][s] = screenLastMouse[next][s].load();
        }
    }
    // The vacated slot keeps no copy of another mouse's windows, nor destroyed ones: a mouse
    // registered there later replaces (and destroys) whatever windows its slot names.
    if (count > 1) {
        // With one mouse, m is 0 and the loop does nothing, so slot 0 keeps the windows
        // removeRegisteredMouse left alive.
        ghostCursorWnds[count - 1] = nullptr;
        ghostCursorWndsInv[count - 1] = nullptr;
    }
}

// The same shift as for mice, with no windows or screens to carry.
void closeKeyboardGap(int k, int count) {
    for (int i = k; i < count - 1; ++i) {
        const int next = i + 1;
        CORVANE_PER_KEYBOARD(CORVANE_MOVE_DOWN)
        CORVANE_PER_KEYBOARD_LOCKED(CORVANE_MOVE_DOWN_LOCKED)
    }
}

// Pairings follow the shifted mouse slots: with m 1, a keyboard paired to 3 becomes 2, one paired
// to 1 becomes -1 and loses its solid flag, and 0 or -1 are unchanged.
void unpairKeyboardsFrom(int m) {
    const int keyboardsInUse = std::min(keyboardCount.load(), MAX_DEVICES);
    for (int k = 0; k < keyboardsInUse; ++k) {
        const int paired = keyboardAssignedToMouse[k];
        if (paired == m) {
            keyboardAssignedToMouse[k] = -1;
            keyboardAssignedToMouseSolid[k] = false;
        } else if (paired > m) {
            keyboardAssignedToMouse[k] = paired - 1;
        }
    }
}

// After the shift each slot's windows carry their new index: slot 2 gets 2 on the cursor window
// and -102 on the inverted one.
void renumberGhostWindows(int count, DeviceChangeSystem& system) {
    for (int i = 0; i < count; ++i) {
        system.setWindowUserData(ghostCursorWnds[i], i);
        system.setWindowUserData(ghostCursorWndsInv[i], -i - 100);
    }
}

// A handle absent from the not-mouse list leaves it unchanged; otherwise later entries move down
// and the count drops by one.
void forgetNotMouse(DeviceHandle device) {
    const int count = std::min(notMouseCount.load(), MAX_DEVICES);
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

// The count is read once. The gap is closed before mouseCount is lowered, and the windows are
// renumbered for the new count.
void removeRegisteredMouse(int m, DeviceChangeSystem& system) {
    const int count = mouseCount;
    resetMouseSpeedBenchmarking(system.now());

    // Hidden even when they are kept, so the last mouse's cursor does not stay on screen.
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

    // A removed current mouse hands over to slot 0, and the pointer goes to slot 0's last
    // position, only when its screen index is in range.
    if (currentMouse == m) {
        currentMouseChanged = false;
        currentMouse = 0;
        const int screen = onScreen[0];
        if (screen >= 0 && screen < MAX_DEVICES) {
            system.putPointerAt(screenLastMouse[0][screen]);
        }
        system.hideGhostCursor(0);
    } else if (currentMouse > m) {
        currentMouse = currentMouse - 1;
    }
    // The focused and previous mice follow the same renumbering, falling back to 0. The last moved
    // mouse becomes the new current one.
    currentFocusedMouse = afterRemoval(currentFocusedMouse, m, 0);
    lastMouseMoved = currentMouse.load();
    previousMouse = afterRemoval(previousMouse, m, 0);
    resetMouseBitFlags();
}

}  // namespace

// Only devices whose name is already in the description map are recorded. Each lock is released
// before the next is taken, and the association search runs with neither held.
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

// Monitor assignments are updated before the lookup. A handle is checked both in the mice and in
// the not-mice list, and the view refreshes either way.
void removeMouse(DeviceHandle device, DeviceChangeSystem& system) {
    updateMouseMonitorAssignments();
    const int m = indexOf(mice, mouseCount, device);
    if (m >= 0) {
        removeRegisteredMouse(m, system);
    }
    forgetNotMouse(device);
    refreshViewIfOpen(system);
}

// An unknown handle only refreshes the view. A removed current keyboard falls back to 0, and a
// higher one moves down.
void removeKeyboard(DeviceHandle device, DeviceChangeSystem& system) {
    const int count = keyboardCount;
    const int k = indexOf(keyboards, count, device);
    if (k >= 0) {
        closeKeyboardGap(k, count);
        currentKeyboard = afterRemoval(currentKeyboard, k, 0);
        keyboardCount = count - 1;
    }
    refreshViewIfOpen(system);
}
