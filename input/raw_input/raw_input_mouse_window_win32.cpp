// The mouse listener window (MOUSE_LISTENER_CLASS): raw input from mice and touch
// digitizers, the low-level mouse hook, the ghost-pointer windows and device changes.
// Mouse-input thread.
#include <windows.h>

#include <cstdint>
#include <thread>

#include "input/ghost_pointer/ghost_pointers.h"
#include "input/ghost_pointer/ghost_state.h"
#include "input/ghost_pointer/ghost_window_identity.h"
#include "input/input_messages.h"
#include "input/raw_input/device_changes.h"
#include "input/raw_input/device_changes_win32.h"
#include "input/raw_input/listener_windows_win32.h"
#include "input/raw_input/listeners.h"
#include "input/raw_input/raw_input_win32.h"
#include "monitors/monitor_system_win32.h"
#include "state/corvane.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/mouse_screen.h"
#include "state/window_names.h"
#include "support/device_names.h"
#include "support/window_properties_win32.h"

namespace {

HWND createGhostPointerWindow(intptr_t userData) {
    HWND window = createHiddenToolWindow(GHOST_POINTER_CLASS, GHOST_POINTER_TITLE);
    SetWindowLongPtrA(window, GWLP_USERDATA, userData);
    return window;
}

// The mouse's two ghost-pointer windows; a pair the mouse still has is destroyed first.
void createGhostPointers(WPARAM wParam) {
    // Any program can post to this window: only indices of the per-mouse arrays are taken.
    if (wParam >= static_cast<WPARAM>(MAX_DEVICES)) {
        return;
    }
    const int m = static_cast<int>(wParam);
    destroyOwnWindow(static_cast<HWND>(ghostCursorWndsInv[m].load()));
    destroyOwnWindow(static_cast<HWND>(ghostCursorWnds[m].load()));
    ghostCursorWnds[m] = createGhostPointerWindow(ghostWindowUserData(m, false));
    ghostCursorWndsInv[m] = createGhostPointerWindow(ghostWindowUserData(m, true));
    std::thread(showGhostCursor, m).detach();
}

// Counted on the window, so that its state shows from outside (see window_names.h), with the
// current mouse's monitor. Posted messages are handled in order: the set-up's request for the
// hook came before.
void countSetUpWithHook(HWND window) {
    if (Corvane::Instance()->mouseHookHandle.load() == nullptr) {
        return;
    }
    showValue(window, MOUSE_MONITOR_PROPERTY,
              reinterpret_cast<uintptr_t>(monitorOfScreen(screenOfMouse(currentMouse.load()))));
    countShown(window, MOUSE_LISTENER_SET_UPS_PROPERTY);
}

// What the thread's window shows: a property is set or read in a round trip to the window
// server, so it is set only when the count changed, never read for each event.
thread_local uintptr_t miceShown = 0;

void showMiceRegistered(HWND window) {
    showChangedValue(window, MICE_REGISTERED_PROPERTY,
                     static_cast<uintptr_t>(boundedCount(mouseCount)), miceShown);
}

// The monitor a mouse went onto, shown on the thread that moved it (the hooks' threads): rare
// enough for a round trip to the window server.
void showMouseMonitor(int32_t, int32_t screen) {
    showValue(static_cast<HWND>(rawInputMouseWnd.load()), MOUSE_MONITOR_PROPERTY,
              reinterpret_cast<uintptr_t>(monitorOfScreen(screen)));
}

void deviceChanged(WPARAM change, LPARAM device) {
    const DeviceHandle handle = reinterpret_cast<DeviceHandle>(device);
    if (change == GIDC_ARRIVAL) {
        touchDeviceArrived(handle, readRawInputDeviceName(handle));
    } else if (change == GIDC_REMOVAL && multiMouseEnabled) {
        removeMouse(handle, win32DeviceChangeSystem());
    }
}

}  // namespace

LRESULT CALLBACK RawInputMouseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the program ends this window (its thread's end or DestroyWindow); a close posted by
    // another program would leave it blind to the mouse.
    if (message == WM_CLOSE) {
        return 0;
    }
    // The thread is known in every setup, paused or not: shutdown must be able to end it. The
    // pause decides only whether the hook is in place (resuming installs it).
    if (message == WM_CREATE) {
        Corvane::Instance()->mouseInputThreadId = GetCurrentThreadId();
        installMouseScreenObserver(showMouseMonitor);
        if (!programPaused) {
            installMouseHook();
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (message == WM_DESTROY) {
        RemovePropA(window, MOUSE_LISTENER_SET_UPS_PROPERTY);
        RemovePropA(window, MICE_REGISTERED_PROPERTY);
        RemovePropA(window, MOUSE_MONITOR_PROPERTY);
        miceShown = 0;
        Corvane::Instance()->mouseInputThreadId = 0;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (programPaused) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_INPUT: {
            const LRESULT result = processRawInput(window, message, wParam, lParam);
            showMiceRegistered(window);
            return result;
        }
        case WM_INSTALL_MOUSE_HOOK:
            installMouseHook();
            break;
        case WM_MOUSE_LISTENER_SET_UP:
            countSetUpWithHook(window);
            break;
        case WM_CREATE_GHOST_POINTERS:
            createGhostPointers(wParam);
            break;
        case WM_INPUT_DEVICE_CHANGE:
            deviceChanged(wParam, lParam);
            showMiceRegistered(window);
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
