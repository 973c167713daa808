// The low-level mouse hook's decision for one event. Mouse-input thread.
#include "input/hooks/mouse_hook_logic.h"

#include <atomic>

#include "input/ghost_pointer/ghost_geometry.h"
#include "input/ghost_pointer/ghost_state.h"
#include "input/multi_mouse/mouse_decision_queue.h"
#include "input/multi_mouse/mouse_registry.h"
#include "input/multi_mouse/speed_calibration.h"
#include "input/touch/touch_delay.h"
#include "input/touch/touch_rules.h"
#include "input/watchdogs/watchdogs.h"
#include "monitors/screens.h"
#include "state/busy_flags.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/mouse_screen.h"

namespace {

constexpr int64_t MIXED_MOVEMENT_EXPIRY_MS = 150;
constexpr int64_t WHEEL_ALREADY_DECIDED_MS = 120;
constexpr int64_t RAW_MOVE_BACKING_MS = 100;
constexpr int64_t BENCHMARK_CHECK_INTERVAL_MS = 1799999;
constexpr int32_t MOUSE_CHANGE_PAUSE_MS = 10;
constexpr int64_t RESTORE_ECHO_MS = 250;

// The pointer restore after the last touch release: where and when. The system may report the
// restore itself as a mouse move at that point; that move is not the user's mouse.
std::atomic<PointI> restoredPoint{PointI{}};
std::atomic<int64_t> restoredAt{-1};

bool multiMouseActive() {
    return multiMouseEnabled.load() && mouseCount.load() >= 2;
}

PointI rememberedPosition(int32_t mouse, int32_t screen) {
    return screenLastMouse[mouse][screen].load();
}

// Finishes an event after its own steps: the foreground event is consumed.
HookVerdict finish(HookVerdict verdict) {
    foregroundChangeEventOccurred = false;
    return verdict;
}

// The watchdog's part in the hook: true while the hook only passes events on.
bool watchdogPassThrough(int64_t now, MouseInputServices& services) {
    if (!mouseHookWatchdog(now)) {
        return false;
    }
    services.mouseRawInputPresumedLost();
    return true;
}

void benchmarkSaveCheck(int64_t now, MouseInputServices& services) {
    if (multiMouseActive() &&
        now - lastCheckedForBenchmarkSaveNeeded.load() >= BENCHMARK_CHECK_INTERVAL_MS) {
        services.startBenchmarkSaveCheck();
    }
}

// After a left-button release: restore the pointer after a touch, remember the window in
// front after a mouse click, and hide the ghost pointers of long-idle mice.
void afterLeftButtonRelease(bool touchRelease, int64_t now, MouseInputServices& services) {
    const int32_t cm = currentMouse.load();
    const int32_t os = screenOfMouse(cm);
    if (touchRelease && separateMouseAndTouch.load() && os >= 0) {
        const PointI target = rememberedPosition(cm, os);
        restoredPoint = target;
        restoredAt = now;
        services.startPointerRestore(target);
        if (keyFocusOnPenUp.load()) {
            services.startInstantFocusReturn(foregroundWindows[cm].load());
        }
    } else if (returnKeyboardFocus.load() || returnFocusOnMouseChange.load()) {
        services.checkForegroundWindowAsync();
    }
    if (hideInactiveCursors.load()) {
        const int32_t count = boundedCount(mouseCount);
        for (int32_t m = 0; m < count; ++m) {
            if (shouldHideInactiveGhost(m, cm, now, mouseLastMoved[m].load(),
                                        isGhostCursorVisible[m].load())) {
                services.hideGhostCursor(m);
            }
        }
    }
}

void placeWindowsOnTouchedScreen(int32_t screen, bool onlyWhenNew, MouseInputServices& services) {
    if (!openOnCurrentWorkScreen.load() || screen < 0) {
        return;
    }
    if (!onlyWhenNew || screen != lastWindowPlacementScreen.load()) {
        services.setWindowPlacements(screen);
    }
}

HookVerdict handlePenEvent(uintptr_t message, const MouseHookEvent& event, int64_t now,
                           MouseInputServices& services) {
    const TouchDelayDecision delay =
        decideTouchDelay(runescapeMode.load(), event.extraInfo, message, runescapeLock.load());
    if (delay.startDelayedClick) {
        runescapeLock = true;  // taken here so that a second tap cannot start a second click
        services.startDelayedClick(event.point, runescapeModeDelayMs.load());
    }
    if (delay.swallow) {
        return HookVerdict::Swallow;
    }

    showGhostAtFirstTouch(services);
    lastMoveWasPen = true;
    keysUpSinceLastPen = 0;
    const int32_t s = services.screenFromPoint(event.point);
    lastPenScreen = s;
    const int32_t cm = currentMouse.load();
    if (!separateMouseAndTouch.load() && isValidIndex(cm)) {
        setMouseScreen(cm, s);
    }

    if (message == HOOK_LBUTTONDOWN) {
        // A pending touch-down is for the digitizer learning; two in a row pair nothing.
        if (lastTouchDownEventTime.load() == -1) {
            lastTouchDownEventTime = now;
            lastTouchScreen = s;
        } else {
            lastTouchDownEventTime = -1;
        }
        placeWindowsOnTouchedScreen(s, false, services);
        return finish(HookVerdict::Pass);
    }

    placeWindowsOnTouchedScreen(s, true, services);
    if (message == HOOK_LBUTTONUP && !services.isMouseBounded()) {
        afterLeftButtonRelease(true, now, services);
    } else if (message == HOOK_RBUTTONUP) {
        benchmarkSaveCheck(now, services);
    }
    return finish(HookVerdict::Pass);
}

// The raw side switched the current mouse: put the real pointer on the new mouse's place.
HookVerdict takeOverForNewCurrentMouse(uintptr_t message, int32_t cm, int32_t os,
                                       MouseInputServices& services) {
    currentMouseChanged = false;
    const int32_t pm = previousMouse.load();
    if (screenOfMouse(pm) >= 0) {
        services.showGhostCursor(pm);
    }
    services.hideGhostCursor(cm);
    services.sleepMs(MOUSE_CHANGE_PAUSE_MS);
    const PointI target = rememberedPosition(cm, os);
    services.setCursorPosNow(target);
    services.moveMouse(target);
    if (returnFocusOnMouseChange.load() && message != HOOK_LBUTTONDOWN &&
        message != HOOK_RBUTTONDOWN) {
        services.focusOnMouseChange();
    }
    return message == HOOK_MOUSEMOVE ? HookVerdict::Swallow : HookVerdict::Pass;
}

// Remembers the event's point for the current mouse, keeping it on its screen when asked.
bool trackMousePoint(const MouseHookEvent& event, bool buttonUp, int64_t now,
                     MouseInputServices& services) {
    const int32_t cm = currentMouse.load();
    if (!isValidIndex(cm)) {
        return false;
    }
    ScreenInfo screenCopy[MAX_DEVICES];
    const int32_t count = services.copyScreens(screenCopy, MAX_DEVICES);
    PointerTrackInput in;
    in.point = event.point;
    in.onScreen = onScreen[cm].load();
    in.pointScreen = services.screenFromPoint(event.point);
    if (in.onScreen >= 0 && in.onScreen < count) {
        in.remembered = rememberedPosition(cm, in.onScreen);
    }
    in.msSincePen = now - lastPenEventOccurred.load();
    in.atMostOneScreen = onlyZeroOrOneScreen.load() || count <= 1;
    in.confine = confineMouseToCurrentScreen.load();
    in.buttonRelease = buttonUp;
    // Only a point on another screen asks whether another program clips the pointer.
    in.clippedByOtherProgram = in.onScreen >= 0 && in.pointScreen != in.onScreen &&
                               !in.atMostOneScreen && services.isMouseBounded();
    const PointerTrackOutcome out = trackPointer(in, screenCopy, count);
    if (out.resetToDefaultScreen >= 0) {
        screenLastMouse[cm][out.resetToDefaultScreen] =
            defaultPointOnScreen(screenCopy[out.resetToDefaultScreen]);
    }
    setMouseScreen(cm, out.onScreen);
    if (out.remember) {
        screenLastMouse[cm][out.rememberScreen] = out.rememberPoint;
    }
    if (out.movePointer) {
        services.moveMouse(out.moveTo);
    }
    return out.swallow;
}

bool isEchoOfRestore(uintptr_t message, const MouseHookEvent& event, int64_t now) {
    const int64_t at = restoredAt.load();
    return message == HOOK_MOUSEMOVE && lastMoveWasPen.load() && at >= 0 &&
           now - at <= RESTORE_ECHO_MS && event.point == restoredPoint.load();
}

HookVerdict handleMouseEvent(uintptr_t message, const MouseHookEvent& event, int64_t now,
                             MouseInputServices& services) {
    if (isEchoOfRestore(message, event, now)) {
        return HookVerdict::Pass;
    }
    const int32_t cm = currentMouse.load();
    const bool buttonUp = isMouseHookEventButtonUp(message);
    bool swallow = false;

    const int32_t os = screenOfMouse(cm);
    if (multiMouseActive() && os >= 0) {
        if (message == HOOK_MOUSEMOVE &&
            now - lastMouseMoveRawInputOccurred.load() > RAW_MOVE_BACKING_MS) {
            return HookVerdict::Swallow;  // only moves backed by a real mouse move the pointer
        }
        feedSpeedCalibration(event.point, rememberedPosition(cm, os), now);
        if (currentMouseChanged.load()) {
            return takeOverForNewCurrentMouse(message, cm, os, services);
        }
    }

    if (lastMoveWasPen.load()) {
        // First mouse event after a touch: the pointer goes back and focus follows.
        if (separateMouseAndTouch.load() && os >= 0) {
            services.moveMouse(rememberedPosition(cm, os));
            swallow = !buttonUp;
            if (returnKeyboardFocus.load() && keysUpSinceLastPen.load() == 0 &&
                !services.isMouseBounded()) {
                services.startFocusReturn(foregroundWindows[cm].load());
            }
        }
    } else if (trackMousePoint(event, buttonUp, now, services)) {
        swallow = true;
    }

    if (isValidIndex(cm)) {
        placeWindowsOnTouchedScreen(onScreen[cm].load(), message != HOOK_LBUTTONDOWN, services);
    }
    if (message == HOOK_LBUTTONUP && !services.isMouseBounded()) {
        afterLeftButtonRelease(false, now, services);
    } else if (message == HOOK_RBUTTONUP) {
        benchmarkSaveCheck(now, services);
    }

    if (isValidIndex(cm)) {
        services.hideGhostCursor(cm);
    }
    lastMoveWasPen = false;
    if (isValidIndex(cm)) {
        services.startCursorCapture(cm);
    }
    return finish(swallow ? HookVerdict::Swallow : HookVerdict::Pass);
}

// Multi-mouse decisions made on the raw-input side, looked up for the hook's event.
bool decidedByRawInput(uintptr_t message, const MouseHookEvent& event, bool pen, int64_t now,
                       MouseInputServices& services) {
    if (event.extraInfo == INJECTED_INPUT_MARKER || event.extraInfo == DELAYED_CLICK_MARKER ||
        pen || !multiMouseActive() || programPaused.load() || isMouseHookEventButtonUp(message)) {
        return false;
    }
    if (message == HOOK_MOUSEMOVE) {
        return mixedMouseMovement.load();
    }
    if (message == HOOK_MOUSEWHEEL &&
        now - lastMouseWheelEvent.load() <= WHEEL_ALREADY_DECIDED_MS) {
        // Already decided: only a replayed turn left a record, so the original is swallowed.
        return takeMouseDecision(message, now).value_or(false);
    }
    return services.lookupMouseDecision(message, event);
}

}  // namespace

void showGhostAtFirstTouch(MouseInputServices& services) {
    const int32_t cm = currentMouse.load();
    if (!lastMoveWasPen.load() && screenOfMouse(cm) >= 0 && isGhostCursorVisible[cm].load()) {
        services.showGhostCursor(cm);
    }
}

HookVerdict handleMouseHookEvent(uintptr_t message, const MouseHookEvent& event,
                                 MouseInputServices& services) {
    const int64_t now = services.nowMs();
    mouseHookCalled();
    if (multiMouseActive() && !programPaused.load() && watchdogPassThrough(now, services)) {
        return HookVerdict::Pass;
    }
    const bool pen = IsPenEvent(event);
    if (pen) {
        lastPenEventOccurred = now;
    }
    const int64_t nowSeconds = services.nowSeconds();
    releaseStaleBusyFlag(hookCallbackLock, hookCallbackLockLastSet, nowSeconds);
    if (mixedMouseMovement.load() &&
        now - lastMouseSwitchOccurred.load() > MIXED_MOVEMENT_EXPIRY_MS &&
        !otherMouseHoldsButton(-1)) {
        mixedMouseMovement = false;
    }
    if (decidedByRawInput(message, event, pen, now, services)) {
        return HookVerdict::Swallow;
    }
    const BusyFlagHold lock(hookCallbackLock, hookCallbackLockLastSet, nowSeconds);
    if (!lock.taken()) {
        return HookVerdict::Pass;  // a nested call passes its event unprocessed
    }
    if (programPaused.load()) {
        return finish(HookVerdict::Pass);
    }
    return pen ? handlePenEvent(message, event, now, services)
               : handleMouseEvent(message, event, now, services);
}

void forgetPointerRestore() {
    restoredAt = -1;
}
