// Focus return through the system: monitors of windows, the window in front, input attachment
// and the keyboard raw-input listener. Mouse-input thread, main thread and short tasks.
#include <windows.h>

#include <atomic>

#include "input/focus_return/focus_return.h"
#include "input/focus_return/focus_returns.h"
#include "input/focus_return/focus_rules.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "monitors/monitor_system_win32.h"
#include "state/busy_flags.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "support/input_win32.h"
#include "support/task_slots.h"
#include "support/task_starter.h"
#include "support/time_and_text.h"

namespace {

// When the foreground check's busy flag was last taken (s of getTimeSeconds): held longer, it
// counts as free.
std::atomic<bool> futCheckForegroundLock{false};
std::atomic<int64_t> futCheckForegroundLockLastSet{0};
// Runs the foreground checks.
TaskSlot futCheckForeground;
HWND asWindow(WindowHandle handle) {
    return static_cast<HWND>(handle);
}

}  // namespace

// Class names longer than the 260-character buffer come back truncated. GetClassNameW returning 0
// counts as unreadable.
std::wstring foregroundClassName() {
    wchar_t name[260] = {};
    HWND front = GetForegroundWindow();
    if (front == nullptr || GetClassNameW(front, name, 260) == 0) {
        return L"NOT FOUND";
    }
    return name;
}

namespace {

// Each call maps onto Win32 or the program's helpers. Focus changes go through the free
// setForegroundAndFocus, so they take their turn with the program's other foreground changes.
class SystemFocusReturns : public FocusReturnSystem {
  public:
    int64_t nowMs() override { return getTimeMillis(); }
    void sleepMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }
    void startThread(std::function<void()> job) override { startDetachedSoon(std::move(job)); }
    bool windowMonitorTopLeft(WindowHandle window, PointI& topLeft) override {
        return monitorTopLeftOf(asWindow(window), topLeft);
    }
    // The `::` selects the free function; unqualified, the call would reach this member and
    // recurse.
    std::wstring foregroundClassName() override { return ::foregroundClassName(); }
    void setForegroundAndFocus(WindowHandle window, bool detachNow) override {
        ::setForegroundAndFocus(window, detachNow);
    }
    void sendKeys(const std::vector<KeyInput>& keys) override { sendKeyInputs(keys); }
    void rememberForegroundWindowSoon() override { checkForegroundWindowAsync(true); }
};

// Function-local statics: built on the first call, once, even with several threads. The system is
// constructed before the FocusReturns that keeps a reference to it.
FocusReturns& programFocusReturns() {
    static SystemFocusReturns system;
    static FocusReturns returns(system);
    return returns;
}

}  // namespace

void changeForegroundWindow(WindowHandle window, bool wait) {
    programFocusReturns().change(window, wait);
}

void changeForegroundWindowAsync(WindowHandle window) {
    programFocusReturns().changeAsync(window);
}

void changeForegroundWindowSoon(WindowHandle window) {
    programFocusReturns().changeSoon(window);
}

bool returnFocusWithKey(WindowHandle window, const KeyInput& key) {
    return programFocusReturns().returnWithKey(window, key);
}

bool holdKeyForFocusReturn(const KeyInput& key) {
    return programFocusReturns().holdKey(key);
}

// A flag still held and not yet stale drops the request. The flag and its time are set before the
// task starts, so a call made meanwhile returns at once.
void checkForegroundWindowAsync(bool force) {
    if (isBusyFlagHeld(futCheckForegroundLock.load(), futCheckForegroundLockLastSet.load(),
                       getTimeSeconds())) {
        return;
    }
    futCheckForegroundLock = true;
    futCheckForegroundLockLastSet = getTimeSeconds();
    futCheckForeground.start([force] { checkForegroundWindow(force); });
}

// The flag is set here too, so a direct call also holds off the async ones until it ends. The
// window in front is read only after the FOCUS_WAIT_MS pause.
void checkForegroundWindow(bool force) {
    futCheckForegroundLock = true;
    if (shouldRememberForeground(lastMoveWasPen.load(), force)) {
        Sleep(static_cast<DWORD>(FOCUS_WAIT_MS));
        rememberForegroundWindow(GetForegroundWindow(), force);
    }
    requestKeyboardListenerCheck();
    futCheckForegroundLock = false;
}

// The current and previous mice are read once. A current mouse outside 0..MAX_DEVICES-1 changes
// nothing.
void focusOnMouseChange() {
    const int32_t cm = currentMouse.load();
    const int32_t pm = previousMouse.load();
    if (cm < 0 || cm >= MAX_DEVICES) {
        return;
    }
    HWND target = asWindow(foregroundWindows[cm].load());
    MouseChangeFocusInput in;
    in.targetExists = target != nullptr;
    // The monitor is read only for an existing window; otherwise it stays unreadable.
    in.monitorReadable = in.targetExists && monitorTopLeftOf(target, in.monitorTopLeft);
    in.mouseOnScreen = screenTopLeft(onScreen[cm].load(), in.mouseScreenTopLeft);
    in.dontReturnOnMouseMoveSameScreen = dontReturnKeyboardFocusOnMouseMoveSameScreen.load();
    in.bothMiceValid = pm >= 0 && pm < MAX_DEVICES;
    if (in.bothMiceValid) {
        // A previous mouse without a window counts as being on another monitor.
        HWND previous = asWindow(foregroundWindows[pm].load());
        // Both windows map to their nearest monitor, so windows lying off every monitor are still
        // compared.
        in.previousWindowOnOtherMonitor =
            previous == nullptr || MonitorFromWindow(previous, MONITOR_DEFAULTTONEAREST) !=
                                       MonitorFromWindow(target, MONITOR_DEFAULTTONEAREST);
    }
    if (allowFocusOnMouseChange(in)) {
        // Decided here, on the hook's thread; the activation waits for the window's thread and
        // runs on a thread of its own.
        setForegroundAndFocusSoon(target);
        // Recorded as soon as the change is asked for, before it has run.
        currentFocusedMouse = cm;
    }
}
