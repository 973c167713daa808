// The focus return after a touch and on a key press with one keyboard; see focus_returns.h.
#include "input/focus_return/focus_returns.h"

#include "input/focus_return/focus_rules.h"
#include "monitors/screens.h"
#include "state/device_slots.h"
#include "state/globals.h"

bool screenTopLeft(int32_t screen, PointI& topLeft) {
    if (!isValidIndex(screen)) {
        return false;
    }
    topLeft = screenRecord(screen).topLeft();
    return true;
}

void rememberForegroundWindow(WindowHandle front, bool force) {
    const int32_t cm = currentMouse.load();
    if (front == nullptr || front == guiWnd.load() || !isValidIndex(cm)) {
        return;
    }
    foregroundWindows[cm] = front;
    if (!force) {
        switchWindowAssignedKeyboard = true;
    }
}

uint64_t FocusReturns::takeLock() {
    const int64_t now = system_.nowMs();
    std::lock_guard<std::mutex> lock(lockMutex_);
    if (focusReturnLockHeld(changeForegroundLock.load(), lockTakenMs_.load(), now)) {
        return 0;
    }
    changeForegroundLock = true;
    lockTakenMs_ = now;
    lockOwner_ = ++takers_;
    return lockOwner_;
}

void FocusReturns::freeLock(uint64_t owner) {
    std::lock_guard<std::mutex> lock(lockMutex_);
    if (lockOwner_.load() == owner) {
        changeForegroundLock = false;
    }
}

// The tests made at the moment of the call (the hook clears lastMoveWasPen right after it
// asks). The lock's owner when focus is to go back; the lock is then held until finish frees
// it. 0 when it does not go back.
uint64_t FocusReturns::takeDecision(WindowHandle window) {
    if (window == nullptr) {
        return 0;
    }
    const uint64_t owner = takeLock();
    if (owner == 0) {
        return 0;
    }
    FocusReturnInput in;
    in.monitorReadable = system_.windowMonitorTopLeft(window, in.monitorTopLeft);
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
        system_.rememberForegroundWindowSoon();
    }
    foregroundChangeEventOccurred = false;
    freeLock(owner);
    return 0;
}

void FocusReturns::finish(WindowHandle window, uint64_t owner, bool pauseFirst, bool detachNow) {
    if (pauseFirst) {
        system_.sleepMs(FOCUS_WAIT_MS);
    }
    if (!shellKeepsFocus(system_.foregroundClassName())) {
        system_.setForegroundAndFocus(window, detachNow);
    }
    foregroundChangeEventOccurred = false;
    freeLock(owner);
}

void FocusReturns::change(WindowHandle window, bool wait) {
    if (const uint64_t owner = takeDecision(window)) {
        finish(window, owner, wait, wait);
    }
}

void FocusReturns::changeAsync(WindowHandle window) {
    const uint64_t owner = takeDecision(window);
    if (owner == 0) {
        return;
    }
    // Activating a window of another thread waits for that thread; the caller must not. Each
    // change has a thread of its own, so one that hangs holds no later one back past the lock's
    // limit. The thread undoes the input attachment itself.
    system_.startThread([this, window, owner] { finish(window, owner, false, true); });
}

void FocusReturns::changeSoon(WindowHandle window) {
    system_.startThread([this, window] { change(window, true); });
}

bool FocusReturns::returnWithKey(WindowHandle window, const KeyInput& key) {
    const uint64_t owner = takeDecision(window);
    if (owner == 0) {
        return false;
    }
    const uint64_t hold = heldKeys_.begin(key);
    const auto send = [this](const std::vector<KeyInput>& keys) { system_.sendKeys(keys); };
    system_.startThread([this, window, owner, hold, send] {
        finish(window, owner, false, true);
        heldKeys_.release(hold, send);
    });
    // Should the change hang, the keys go where the focus is.
    system_.startThread([this, hold, send] {
        system_.sleepMs(static_cast<int32_t>(KEY_HOLD_LIMIT_MS));
        heldKeys_.release(hold, send);
    });
    return true;
}
