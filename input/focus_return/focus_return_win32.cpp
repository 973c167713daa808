// Focus return through the system: monitors of windows, the window in front, input attachment
// and the keyboard raw-input listener. Mouse-input thread, main thread and short tasks.
#include <windows.h>

#include <atomic>
#include <mutex>

#include "input/focus_return/focus_return.h"
#include "input/focus_return/focus_rules.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "monitors/monitor_system_win32.h"
#include "monitors/screens.h"
#include "state/busy_flags.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "support/input_win32.h"
#include "support/task_slots.h"
#include "support/task_starter.h"
#include "support/time_and_text.h"

namespace {

constexpr DWORD FOCUS_WAIT_MS = 50;
// When changeForegroundLock was last taken (ms of getTimeMillis), and which focus return took it:
// only that one frees it, not one that hung and ended after the lock was taken over.
std::atomic<int64_t> changeForegroundLockLastSet{0};
std::atomic<uint64_t> changeForegroundLockOwner{0};
// When the foreground check's busy flag was last taken (s of getTimeSeconds): held longer, it
// counts as free.
std::atomic<bool> futCheckForegroundLock{false};
std::atomic<int64_t> futCheckForegroundLockLastSet{0};
// Runs the foreground checks.
TaskSlot futCheckForeground;
HWND asWindow(WindowHandle handle) {
    return static_cast<HWND>(handle);
}

bool screenTopLeft(int32_t screen, PointI& topLeft) {
    if (!isValidIndex(screen)) {
        return false;
    }
    topLeft = screenRecord(screen).topLeft();
    return true;
}

}  // namespace

std::wstring foregroundClassName() {
    wchar_t name[260] = {};
    HWND front = GetForegroundWindow();
    if (front == nullptr || GetClassNameW(front, name, 260) == 0) {
        return L"NOT FOUND";
    }
    return name;
}

namespace {

// The keys typed while a key press gives the focus back.
HeldKeysOfFocusReturn heldKeys;

// Taking and freeing changeForegroundLock, which two threads may try at once (the instant return
// is asked for twice for one touch). Held for a few instructions only.
std::mutex focusReturnLockMutex;

// Takes changeForegroundLock unless another focus return holds it; the taker's number, 0 when
// held.
uint64_t takeFocusReturnLock() {
    static uint64_t takers = 0;
    const int64_t now = getTimeMillis();
    std::lock_guard<std::mutex> lock(focusReturnLockMutex);
    if (focusReturnLockHeld(changeForegroundLock.load(), changeForegroundLockLastSet.load(), now)) {
        return 0;
    }
    changeForegroundLock = true;
    changeForegroundLockLastSet = now;
    changeForegroundLockOwner = ++takers;
    return changeForegroundLockOwner;
}

void freeFocusReturnLock(uint64_t owner) {
    std::lock_guard<std::mutex> lock(focusReturnLockMutex);
    if (changeForegroundLockOwner.load() == owner) {
        changeForegroundLock = false;
    }
}

// The tests of a focus return after a touch, made at the moment of the call (the hook clears
// lastMoveWasPen right after it asks). The lock's owner when focus is to go back; the lock is
// then held until finishFocusReturn frees it. 0 when it does not go back.
uint64_t takeFocusReturnDecision(WindowHandle window) {
    if (window == nullptr) {
        return 0;
    }
    const uint64_t owner = takeFocusReturnLock();
    if (owner == 0) {
        return 0;
    }

    FocusReturnInput in;
    in.monitorReadable = monitorTopLeftOf(asWindow(window), in.monitorTopLeft);
    in.currentMouse = currentMouse.load();
    in.mouseScreen = screenOfMouse(in.currentMouse);
    if (!screenTopLeft(in.mouseScreen, in.mouseScreenTopLeft)) {
        in.mouseScreen = -1;
    }
    in.lastMoveWasPen = lastMoveWasPen.load();
    in.dontReturnOnPenUpSameScreen = dontReturnKeyboardFocusOnPenUpSameScreen.load();
    in.lastPenScreen = lastPenScreen.load();
    in.foregroundChangeEventOccurred = foregroundChangeEventOccurred.load();

    const FocusReturnStep step = decideFocusReturn(in);
    if (step == FocusReturnStep::ReturnFocus) {
        return owner;
    }
    if (step == FocusReturnStep::RememberTouchedWindow) {
        checkForegroundWindowAsync(true);
    }
    foregroundChangeEventOccurred = false;
    freeFocusReturnLock(owner);
    return 0;
}

// The focus change itself, once decided; frees the busy flag.
void finishFocusReturn(WindowHandle window, uint64_t owner, bool pauseFirst, bool detachNow) {
    if (pauseFirst) {
        Sleep(FOCUS_WAIT_MS);
    }
    if (!shellKeepsFocus(foregroundClassName())) {
        setForegroundAndFocus(window, detachNow);
    }
    foregroundChangeEventOccurred = false;
    freeFocusReturnLock(owner);
}

}  // namespace

void changeForegroundWindow(WindowHandle window, bool wait) {
    if (const uint64_t owner = takeFocusReturnDecision(window)) {
        finishFocusReturn(window, owner, wait, wait);
    }
}

void changeForegroundWindowAsync(WindowHandle window) {
    const uint64_t owner = takeFocusReturnDecision(window);
    if (owner == 0) {
        return;
    }
    // Activating a window of another thread waits for that thread; the caller must not. Each
    // change has a thread of its own, so one that hangs holds no later one back past the lock's
    // limit. The thread undoes the input attachment itself.
    startDetachedSoon([window, owner] { finishFocusReturn(window, owner, false, true); });
}

void changeForegroundWindowSoon(WindowHandle window) {
    startDetachedSoon([window] { changeForegroundWindow(window, true); });
}

bool returnFocusWithKey(WindowHandle window, const KeyInput& key) {
    const uint64_t owner = takeFocusReturnDecision(window);
    if (owner == 0) {
        return false;
    }
    const uint64_t hold = heldKeys.begin(key);
    startDetachedSoon([window, owner, hold] {
        finishFocusReturn(window, owner, false, true);
        heldKeys.release(hold, sendKeyInputs);
    });
    // Should the change hang, the keys go where the focus is.
    startDetachedSoon([hold] {
        Sleep(static_cast<DWORD>(KEY_HOLD_LIMIT_MS));
        heldKeys.release(hold, sendKeyInputs);
    });
    return true;
}

bool holdKeyForFocusReturn(const KeyInput& key) {
    return heldKeys.join(key);
}

void checkForegroundWindowAsync(bool force) {
    if (isBusyFlagHeld(futCheckForegroundLock.load(), futCheckForegroundLockLastSet.load(),
                       getTimeSeconds())) {
        return;
    }
    futCheckForegroundLock = true;
    futCheckForegroundLockLastSet = getTimeSeconds();
    futCheckForeground.start([force] { checkForegroundWindow(force); });
}

void checkForegroundWindow(bool force) {
    futCheckForegroundLock = true;
    if (shouldRememberForeground(lastMoveWasPen.load(), force)) {
        Sleep(FOCUS_WAIT_MS);
        HWND front = GetForegroundWindow();
        const int32_t cm = currentMouse.load();
        if (front != nullptr && front != asWindow(guiWnd.load()) && cm >= 0 && cm < MAX_DEVICES) {
            foregroundWindows[cm] = front;
            if (!force) {
                switchWindowAssignedKeyboard = true;
            }
        }
    }
    requestKeyboardListenerCheck();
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
    in.bothMiceValid = pm >= 0 && pm < MAX_DEVICES;
    if (in.bothMiceValid) {
        // A previous mouse without a window counts as being on another monitor.
        HWND previous = asWindow(foregroundWindows[pm].load());
        in.previousWindowOnOtherMonitor =
            previous == nullptr || MonitorFromWindow(previous, MONITOR_DEFAULTTONEAREST) !=
                                       MonitorFromWindow(target, MONITOR_DEFAULTTONEAREST);
    }
    if (allowFocusOnMouseChange(in)) {
        // Decided here, on the hook's thread; the activation waits for the window's thread and
        // runs on a thread of its own.
        setForegroundAndFocusSoon(target);
        currentFocusedMouse = cm;
    }
}
