// Focus return through the system: monitors of windows, the window in front, input attachment
// and the keyboard raw-input listener. Mouse-input thread, main thread and short tasks.
#include <windows.h>

#include <future>
#include <mutex>
#include <thread>

#include "engine/globals.h"
#include "input/focus_return.h"
#include "input/focus_rules.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "support/time_and_text.h"

namespace {

constexpr DWORD FOCUS_WAIT_MS = 50;

HWND asWindow(WindowHandle handle) {
    return static_cast<HWND>(handle);
}

// Whole seconds, the unit of the lock timestamps below.
int64_t nowSeconds() {
    return getTimeMillis() / 1000;
}

// Uses the nearest monitor, so a window off every screen still maps to one; rcMonitor is the full
// monitor area, not the work area. topLeft is left unchanged on false.
bool monitorTopLeftOf(HWND window, PointI& topLeft) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
    if (monitor == nullptr || !GetMonitorInfoA(monitor, &info)) {
        return false;
    }
    topLeft = {info.rcMonitor.left, info.rcMonitor.top};
    return true;
}

bool screenTopLeft(int32_t screen, PointI& topLeft) {
    // -1, how callers mark no screen, fails here, as does any index at or past MAX_DEVICES.
    if (screen < 0 || screen >= MAX_DEVICES) {
        return false;
    }
    std::lock_guard<std::mutex> lock(screensMutex);
    topLeft = {screens[screen].left, screens[screen].top};
    return true;
}

void runDetachCalls(const InputAttachCall* calls, int count) {
    for (int i = 0; i < count; ++i) {
        // FALSE detaches; the results are not checked.
        AttachThreadInput(calls[i].from, calls[i].to, FALSE);
    }
}

}  // namespace

std::wstring foregroundClassName() {
    wchar_t name[260] = {};
    HWND front = GetForegroundWindow();
    if (front == nullptr || GetClassNameW(front, name, 260) == 0) {
        // "NOT FOUND" matches no shell prefix, so with no window in front the focus return goes
        // ahead.
        return L"NOT FOUND";
    }
    return name;
}

void changeForegroundWindow(WindowHandle window, bool wait) {
    if (isBusyFlagHeld(changeForegroundLock.load(), changeForegroundLockLastSet.load(),
                       nowSeconds())) {
        return;
    }
    if (window == nullptr) {
        return;
    }
    // The lock is set before the tests and freed at the end together with the event flag, so one
    // foreground change event is used by one call, and the wait below holds other calls back.
    changeForegroundLock = true;
    changeForegroundLockLastSet = nowSeconds();

    FocusReturnInput in;
    in.monitorReadable = monitorTopLeftOf(asWindow(window), in.monitorTopLeft);
    in.currentMouse = currentMouse.load();
    in.mouseScreen = in.currentMouse >= 0 && in.currentMouse < MAX_DEVICES
                         ? onScreen[in.currentMouse].load()
                         : -1;
    // A screen index that cannot be read becomes -1, which decideFocusReturn treats as no screen.
    if (!screenTopLeft(in.mouseScreen, in.mouseScreenTopLeft)) {
        in.mouseScreen = -1;
    }
    in.lastMoveWasPen = lastMoveWasPen.load();
    in.dontReturnOnPenUpSameScreen = dontReturnKeyboardFocusOnPenUpSameScreen.load();
    in.lastPenScreen = lastPenScreen.load();
    in.foregroundChangeEventOccurred = foregroundChangeEventOccurred.load();

    switch (decideFocusReturn(in)) {
        case FocusReturnStep::NotOnMouseScreen:
            break;
        case FocusReturnStep::RememberTouchedWindow:
            // force: the window in front is stored without switching the window-assigned keyboard.
            checkForegroundWindowAsync(true);
            break;
        case FocusReturnStep::ReturnFocus:
            if (wait) {
                // The touched window comes in front meanwhile, so the shell test below reads the
                // window in front after the touch.
                Sleep(FOCUS_WAIT_MS);
            }
            if (!shellKeepsFocus(foregroundClassName())) {
                setForegroundAndFocus(window, wait);
            }
            break;
    }
    foregroundChangeEventOccurred = false;
    changeForegroundLock = false;
}

void setForegroundAndFocus(WindowHandle handle, bool detachNow) {
    HWND window = asWindow(handle);
    if (!IsWindow(window)) {
        return;
    }
    const DWORD me = GetCurrentThreadId();
    const DWORD owner = GetWindowThreadProcessId(window, nullptr);
    HWND front = GetForegroundWindow();
    const DWORD foreground = front != nullptr ? GetWindowThreadProcessId(front, nullptr) : 0;
    const InputAttachPlan plan = planInputAttach(me, owner, foreground);

    // The owner is attached first, then the front thread just before SetForegroundWindow; SetFocus
    // runs whether or not either attach worked.
    const bool ownerAttached = plan.attachOwner && AttachThreadInput(owner, me, TRUE);
    bool foregroundAttached = false;
    if (plan.setForeground) {
        foregroundAttached = plan.attachForeground && AttachThreadInput(me, foreground, TRUE);
        SetForegroundWindow(window);
    }
    SetFocus(window);

    // Undo exactly what was attached, with the ids read above.
    InputAttachCall calls[2];
    const int count = detachCalls(plan, ownerAttached, foregroundAttached, calls);
    if (count == 0) {
        return;
    }
    if (detachNow) {
        runDetachCalls(calls, count);
        return;
    }
    // The array is captured by value, so the thread keeps its own copy of the ids after this frame
    // ends.
    std::thread([calls, count] { runDetachCalls(calls, count); }).detach();
}

void checkForegroundWindowAsync(bool force) {
    if (isBusyFlagHeld(futCheckForegroundLock.load(), futCheckForegroundLockLastSet.load(),
                       nowSeconds())) {
        return;
    }
    futCheckForegroundLock = true;
    futCheckForegroundLockLastSet = nowSeconds();
    // Assigning a new std::async future releases the previous one, which waits for that earlier
    // check to finish.
    futCheckForeground = std::async(std::launch::async, checkForegroundWindow, force);
}

void checkForegroundWindow(bool force) {
    // Set here too, so a direct call also marks the check as running.
    futCheckForegroundLock = true;
    if (shouldRememberForeground(lastMoveWasPen.load(), force)) {
        // Waits for the touched window to come to the front before reading it.
        Sleep(FOCUS_WAIT_MS);
        HWND front = GetForegroundWindow();
        const int32_t cm = currentMouse.load();
        // This program's GUI window and a null front are never stored; the current mouse must be a
        // valid index.
        if (front != nullptr && front != asWindow(guiWnd.load()) && cm >= 0 && cm < MAX_DEVICES) {
            foregroundWindows[cm] = front;
            if (!force) {
                switchWindowAssignedKeyboard = true;
            }
        }
    }
    // Runs on every check, even when nothing was remembered.
    checkForRawKeyInputDisableDuringGUI();
    futCheckForegroundLock = false;
}

void focusOnMouseChange() {
    const int32_t cm = currentMouse.load();
    const int32_t pm = previousMouse.load();
    if (cm < 0 || cm >= MAX_DEVICES) {
        return;
    }
    HWND target = asWindow(foregroundWindows[cm].load());
    MouseChangeFocusInput in;
    in.targetExists = target != nullptr;
    in.monitorReadable = in.targetExists && monitorTopLeftOf(target, in.monitorTopLeft);
    in.mouseOnScreen = screenTopLeft(onScreen[cm].load(), in.mouseScreenTopLeft);
    in.dontReturnOnMouseMoveSameScreen = dontReturnKeyboardFocusOnMouseMoveSameScreen.load();
    // An invalid previous mouse leaves previousWindowOnOtherMonitor false, so with the same-screen
    // setting on no focus is given.
    in.bothMiceValid = pm >= 0 && pm < MAX_DEVICES;
    if (in.bothMiceValid) {
        // A previous mouse without a window counts as being on another monitor.
        HWND previous = asWindow(foregroundWindows[pm].load());
        in.previousWindowOnOtherMonitor =
            previous == nullptr || MonitorFromWindow(previous, MONITOR_DEFAULTTONEAREST) !=
                                       MonitorFromWindow(target, MONITOR_DEFAULTTONEAREST);
    }
    if (allowFocusOnMouseChange(in)) {
        setForegroundAndFocus(target, false);
        // Set only when focus was given.
        currentFocusedMouse = cm;
    }
}
