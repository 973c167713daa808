// One raw mouse event: which mouse sent it, which mouse owns the real pointer, where pointers
// go while two mice move at once, and whether the hook must swallow the event's twin. Mouse-input
// thread (the raw-input window and the hook's pull loop).
#include "input/multi_mouse/raw_mouse_input.h"

#include <algorithm>

#include "input/ghost_pointer/ghost_geometry.h"
#include "input/ghost_pointer/ghost_state.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "input/multi_mouse/mixed_movement.h"
#include "input/multi_mouse/mouse_decision_queue.h"
#include "input/multi_mouse/mouse_registry.h"
#include "input/multi_mouse/speed_calibration.h"
#include "input/raw_input/raw_input_processing.h"
#include "input/watchdogs/watchdogs.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/mouse_screen.h"
#include "support/input_predicates.h"

namespace {

// Two mice whose movements come at most 149 ms apart move together; a switch during mixed movement
// holds it for 150 ms; a wheel event is replayed only when more than 160 ms have passed since the
// previous wheel event.
constexpr int64_t TOGETHER_MS = 149;
constexpr int64_t SWITCH_HOLD_MS = 150;
constexpr int64_t WHEEL_REPLAY_GAP_MS = 160;

// The held-button bits of a mouse are these down flags themselves; updateHeldButtons takes each
// button's up flag as its down flag shifted one bit up.
constexpr uint16_t DOWN_FLAGS[] = {RawMouseButton::LEFT_DOWN, RawMouseButton::RIGHT_DOWN,
                                   RawMouseButton::MIDDLE_DOWN, RawMouseButton::BUTTON_4_DOWN,
                                   RawMouseButton::BUTTON_5_DOWN};

// What replayMouseInput injects for a press: the flag, and mouseData 1 or 2 telling the two extra
// buttons apart (0 for the others).
struct Replay {
    uint32_t flag;
    int16_t mouseData;
};

// The replay of a single press; nothing for any other value.
bool replayOfPress(uint16_t flags, Replay& replay) {
    // Matches whole values only: a record carrying two transitions at once, such as left and right
    // down together, gets no replay.
    switch (flags) {
        case RawMouseButton::LEFT_DOWN:
            replay = {ReplayFlag::LEFTDOWN, 0};
            return true;
        case RawMouseButton::RIGHT_DOWN:
            replay = {ReplayFlag::RIGHTDOWN, 0};
            return true;
        case RawMouseButton::MIDDLE_DOWN:
            replay = {ReplayFlag::MIDDLEDOWN, 0};
            return true;
        case RawMouseButton::BUTTON_4_DOWN:
            replay = {ReplayFlag::XDOWN, 1};
            return true;
        case RawMouseButton::BUTTON_5_DOWN:
            replay = {ReplayFlag::XDOWN, 2};
            return true;
        default:
            return false;
    }
}

// Also exact equality: a release combined with any other flag is not a single release and goes on
// through decideButtons.
bool isSingleRelease(uint16_t flags) {
    return flags == RawMouseButton::LEFT_UP || flags == RawMouseButton::RIGHT_UP ||
           flags == RawMouseButton::MIDDLE_UP || flags == RawMouseButton::BUTTON_4_UP ||
           flags == RawMouseButton::BUTTON_5_UP;
}

// Input the program made itself, or touch input, as the raw side of some systems reports it
// from the mouse's own device: never a mouse's own event.
bool isOwnOrTouchInput(uint32_t extraInformation) {
    // The marker is the value replayMouseInput hands its worker, so the program's own replays are
    // recognised here.
    return extraInformation == INJECTED_INPUT_MARKER || isPenExtraInfo(extraInformation);
}

// Each down flag sets its button's bit, each up flag (the next bit) clears it.
void updateHeldButtons(int32_t m, uint16_t flags) {
    // Downs are applied before ups, so a record with both the down and the up of one button leaves
    // that button released.
    uint16_t bits = mouseButtonDownBits[m].load();
    for (const uint16_t down : DOWN_FLAGS) {
        if ((flags & down) != 0) {
            bits = static_cast<uint16_t>(bits | down);
        }
        if ((flags & (down << 1)) != 0) {
            bits = static_cast<uint16_t>(bits & ~down);
        }
    }
    mouseButtonDownBits[m] = bits;
}

// Bounds the screen index before it is used to index screenLastMouse.
bool onAScreen(int32_t m) {
    const int32_t s = screenOfMouse(m);
    return s >= 0 && s < MAX_DEVICES;
}

// The position last stored for the mouse on its current screen.
PointI rememberedOf(int32_t m) {
    return screenLastMouse[m][onScreen[m].load()].load();
}

// Nothing changes while the mouse is already the unambiguous current one, or while another program
// clips the pointer.
void switchCurrentMouse(int32_t m, int64_t now, MouseInputServices& services) {
    if ((m == currentMouse.load() && !currentMouseIsAmbiguous.load()) ||
        services.isMouseBounded()) {
        return;
    }
    previousMouse = currentMouse.load();
    currentMouse = m;
    currentMouseChanged = true;
    lastMouseMoved = m;
    currentMouseIsAmbiguous = false;
    // The measurement sums are not kept per mouse, so they restart and the new mouse's counts are
    // never evaluated against the old mouse's pointer movement.
    resetMouseSpeedBenchmarking(now);
}

// Two mice within 149 ms, or one moving while another holds a button, is mixed movement;
// otherwise the mouse that sends input takes over the real pointer.
void decideCurrentMouse(int32_t m, uint16_t flags, int64_t now, MouseInputServices& services) {
    // Example: mouse 1 moves at 0, mouse 2 at 100 (100 ≤ 149): mixed, switch stamped 100. Mouse 2
    // at 200: same mouse, hold still runs (100 ≤ 150), stays mixed. Mouse 2 at 300: hold over (200
    // > 150), mixed ends and mouse 2 becomes current.
    const int32_t last = lastMouseMoveRawInput.load();
    const bool holdsSwitch =
        mixedMouseMovement.load() && now - lastMouseSwitchOccurred.load() <= SWITCH_HOLD_MS;
    // A button held by another mouse makes any movement mixed, however long ago the last one was;
    // the switch time only moves when the mover changes.
    if (otherMouseHoldsButton(m)) {
        mixedMouseMovement = true;
        if (m != last) {
            lastMouseSwitchOccurred = now;
        }
    } else if (m == last) {
        if (!holdsSwitch) {
            mixedMouseMovement = false;
            switchCurrentMouse(m, now, services);
        }
    } else if (now - lastMouseMoveRawInputOccurred.load() <= TOGETHER_MS) {
        mixedMouseMovement = true;
        lastMouseSwitchOccurred = now;
    } else if (holdsSwitch) {
        lastMouseSwitchOccurred = now;
    } else {
        mixedMouseMovement = false;
        lastMouseSwitchOccurred = now;
        switchCurrentMouse(m, now, services);
    }
    // Focus follows the current mouse as decided above, so in mixed movement a press leaves it on
    // the current mouse until takeOverByClick moves it.
    if (flags == RawMouseButton::LEFT_DOWN || flags == RawMouseButton::RIGHT_DOWN) {
        currentFocusedMouse = currentMouse.load();
    }
    // Stamped only after the decision, which compares with the previous event.
    lastMouseMoveRawInput = m;
    lastMouseMoveRawInputOccurred = now;
}

// The movement of the record in pixels or counts; false when there is none.
bool deltaOf(int32_t m, const RawMouseData& raw, MouseInputServices& services, PointI& delta) {
    // Relative records carry counts; absolute ones are converted to pixels with the primary
    // screen's size and become the distance from the remembered position.
    if ((raw.flags & RawMouseMove::MOVE_ABSOLUTE) == 0) {
        delta = PointI{raw.lastX, raw.lastY};
    } else {
        if (!onAScreen(m)) {
            return false;
        }
        const PointI size = services.primaryScreenSize();
        const auto x = absoluteRawToPixel(raw.lastX, size.x);
        const auto y = absoluteRawToPixel(raw.lastY, size.y);
        // A coordinate that cannot be converted means no movement at all.
        if (!x || !y) {
            return false;
        }
        const PointI remembered = rememberedOf(m);
        delta = PointI{*x - remembered.x, *y - remembered.y};
    }
    // A button-only record with no motion moves no pointer.
    return delta.x != 0 || delta.y != 0;
}

void moveMixed(int32_t m, PointI delta, MouseInputServices& services) {
    const int32_t os = screenOfMouse(m);
    ScreenInfo screenCopy[MAX_DEVICES];
    const int32_t count = services.copyScreens(screenCopy, MAX_DEVICES);
    // The mouse's screen must lie among the screens just copied.
    if (os < 0 || os >= count) {
        return;
    }
    MixedMoveInput in;
    in.mouse = m;
    in.isCurrentMouse = m == currentMouse.load();
    in.onScreen = os;
    in.remembered = rememberedOf(m);
    in.delta = delta;
    // At least 0.1, the floor nextSpeedBenchmark keeps, even when the stored value is lower.
    in.benchmark = std::max(mouseSpeedBenchmarks[m].load(), 0.1f);
    in.targetScreen = services.screenFromPoint(mixedMoveTarget(in.remembered, delta, in.benchmark));
    in.atMostOneScreen = onlyZeroOrOneScreen.load() || count <= 1;
    in.confine = confineMouseToCurrentScreen.load();
    // A clip by another program matters only when the movement would leave the mouse's screen.
    in.clippedByOtherProgram = in.targetScreen != os && services.isMouseBounded();
    const MixedMoveOutcome out = moveInMixedMovement(in, screenCopy, count);
    setMouseScreen(m, out.onScreen);
    // The remembered position is stored only for a screen index within the table.
    if (out.onScreen >= 0 && out.onScreen < MAX_DEVICES) {
        screenLastMouse[m][out.onScreen] = out.target;
    }
    // The current mouse moves the real pointer at once; any other mouse moves its ghost windows,
    // and only once its icon size is known.
    if (in.isCurrentMouse) {
        services.setCursorPosNow(out.target);
        services.startPointerMove(out.target);
    } else if (iconWidth[m].load() >= 0 && iconHeight[m].load() >= 0) {
        services.moveGhostWindows(
            m, ghostGeometry(out.target, hotspotX[m].load(), hotspotY[m].load(),
                             iconWidth[m].load(), iconHeight[m].load(), scaleMouseCursor.load()));
    }
}

void movePointers(int32_t m, const RawMouseData& raw, int64_t now, MouseInputServices& services) {
    PointI delta;
    if (!deltaOf(m, raw, services, delta)) {
        return;
    }
    // Outside mixed movement only relative, button-free records feed the benchmark: absolute
    // deltas are pixels, not counts.
    if (!mixedMouseMovement.load()) {
        const bool relative = (raw.flags & RawMouseMove::MOVE_ABSOLUTE) == 0;
        if (relative && raw.buttonFlags == 0) {
            feedRawSpeedCalibration(m, delta.x, delta.y, now);
        }
        return;  // the system moves the pointer itself
    }
    moveMixed(m, delta, services);
}

// During mixed movement a press or wheel makes its mouse current at once.
void takeOverByClick(int32_t m, MouseInputServices& services) {
    const int32_t previous = currentMouse.load();
    // Only during mixed movement, for a mouse not yet current, and never while another program
    // clips the pointer.
    if (!mixedMouseMovement.load() || m == previous || services.isMouseBounded()) {
        return;
    }
    previousMouse = previous;
    currentMouse = m;
    currentFocusedMouse = m;
    lastMouseMoved = m;
    currentMouseChanged = true;
    // The previous mouse now shows as a ghost; the new current mouse's ghost hides because the
    // real pointer stands in for it.
    services.showGhostCursor(previous);
    services.hideGhostCursor(m);
}

bool decideWheel(int32_t m, const RawMouseData& raw, int64_t now, MouseInputServices& services) {
    bool swallow = false;
    // Example: after a switch, a wheel event at 0 is swallowed and replayed; one at 50 (not over
    // 160) passes through, and since every event restamps the time, a steady spin keeps passing.
    if (currentMouseChanged.load() && multiMouseEnabled.load() &&
        now - lastMouseWheelEvent.load() > WHEEL_REPLAY_GAP_MS) {
        if (onAScreen(m)) {
            const uint32_t flag =
                raw.buttonFlags == RawMouseButton::WHEEL ? ReplayFlag::WHEEL : ReplayFlag::HWHEEL;
            services.replayMouseInput(rememberedOf(m), flag, raw.buttonData);
        }
        // Swallowed even when the mouse is on no screen and nothing is replayed.
        swallow = true;
    }
    lastMouseWheelEvent = now;
    return swallow;
}

bool decideButtons(int32_t m, const RawMouseData& raw, int64_t now, MouseInputServices& services) {
    const uint16_t flags = raw.buttonFlags;
    // While another mouse holds a button, every button or wheel event of this one is swallowed.
    if (otherMouseHoldsButton(m)) {
        return true;
    }
    resetMouseSpeedBenchmarking(now);
    if (isSingleRelease(flags)) {
        return false;
    }
    takeOverByClick(m, services);
    const bool changed = currentMouseChanged.load();
    if (changed && onAScreen(m)) {
        // The real pointer jumps to the mouse's own position before any replay there.
        services.setCursorPosNow(rememberedOf(m));
    }
    if (flags == RawMouseButton::WHEEL || flags == RawMouseButton::HWHEEL) {
        return decideWheel(m, raw, now, services);
    }
    Replay replay{};
    const bool multi = multiMouseEnabled.load();
    bool block = false;
    // A press is replayed after a change of mouse or after pen movement, but blocked only after a
    // change with multi-mouse on; combined flags reach neither and pass.
    if (replayOfPress(flags, replay) && (changed || lastMoveWasPen.load())) {
        if (onAScreen(m)) {
            services.replayMouseInput(rememberedOf(m), replay.flag, replay.mouseData);
        }
        block = changed && multi;
    }
    return block;
}

// The raw side's answer for one event; m becomes the event's mouse, or stays -1.
bool decideRawMouseEvent(const RawInputRecord& record, int64_t now, MouseInputServices& services,
                         int32_t& m) {
    const RawMouseData& raw = record.mouse;
    if (record.device == nullptr) {
        return false;  // injected by software
    }
    if (isOwnOrTouchInput(raw.extraInformation)) {
        return false;
    }
    // Unknown devices, and devices that are not mice, get -1 and are never swallowed.
    m = getCurrentRawMouse(record, now, services);
    if (m < 0) {
        return false;
    }
    // Held buttons are updated before the no-block check, so the bits stay right while blocking is
    // suspended.
    updateHeldButtons(m, raw.buttonFlags);
    if (noBlockMouseHookUntil.load() > now) {
        return false;
    }
    if (raw.buttonFlags == RawMouseButton::LEFT_DOWN) {
        assignSelectedKeyboardToMouse(m);  // the click of a keyboard assignment, if one runs
    }
    mouseLastMoved[m] = now;
    const bool multi = multiMouseEnabled.load();
    if (multi && mouseCount.load() >= 2) {
        decideCurrentMouse(m, raw.buttonFlags, now, services);
        movePointers(m, raw, now, services);
    } else if (multi) {
        lastMouseMoveRawInput = m;
        lastMouseMoveRawInputOccurred = now;
    }
    if (raw.buttonFlags == 0) {
        return false;
    }
    return decideButtons(m, raw, now, services);
}

}  // namespace

bool processRawMouseInput(const RawInputRecord& record) {
    // A paused program queues no decision either.
    if (programPaused.load()) {
        return false;
    }
    MouseInputServices& services = mouseInputServices();
    const RawMouseData& raw = record.mouse;
    if (mouseRawInputWatchdog(record.device != nullptr, raw.buttonFlags)) {
        services.mouseHookPresumedDead();
    }
    const int64_t now = services.nowMs();
    int32_t m = -1;
    const bool block = decideRawMouseEvent(record, now, services, m);
    // Whatever the answer, the hook finds it waiting and never pulls for an event already
    // decided. The program's own input and touch input are never looked up.
    if (!isOwnOrTouchInput(raw.extraInformation)) {
        // Queued with m still -1 for events of no registered mouse.
        queueMouseDecisions(raw.buttonFlags, m, block, now);
    }
    return block;
}
