/*
 * Drives handleMouseHookEvent with events built from a point and an extra-info value. Each test
 * checks the verdict, the shared input globals and the ordered calls that the fake services record
 * as strings. The cases cover touch kept apart from the mouse (ghost, restore on release, focus
 * return on the next mouse event), touch delay mode, confinement, screen crossing, the reentry
 * lock and pausing. With two mice they also cover raw-input timing, the watchdog and idle ghosts.
 * The fixture's SetUp resets the globals, so tests that loop over cases call it again before each
 * case.
 */
#include "input/hooks/mouse_hook_logic.h"

#include <gtest/gtest.h>

#include "input/watchdogs/watchdogs.h"
#include "tests/input/fake_mouse_input_services.h"

namespace {

// Extra-info value the tests attach to mark an event as coming from touch.
constexpr uint64_t TOUCH = 0xFF515700;

class MouseHookTest : public MouseInputStateTest {
  protected:
    // extra defaults to 0, which these tests use for ordinary mouse events.
    HookVerdict send(uintptr_t message, PointI point, uint64_t extra = 0) {
        MouseHookEvent event;
        event.point = point;
        event.extraInfo = extra;
        return handleMouseHookEvent(message, event, services);
    }
    // A tap at the point: touch move, press and release.
    void tap(PointI point) {
        EXPECT_EQ(send(HOOK_MOUSEMOVE, point, TOUCH), HookVerdict::Pass);
        EXPECT_EQ(send(HOOK_LBUTTONDOWN, point, TOUCH), HookVerdict::Pass);
        EXPECT_EQ(send(HOOK_LBUTTONUP, point, TOUCH), HookVerdict::Pass);
    }
};

// Mouse 0 starts at (500,400) on screen 0 and the tap lands on screen 1. Release restores the
// pointer to the mouse's point. The first later mouse move is swallowed: it moves the mouse back,
// asks for the focus task, hides the ghost and captures, in that order.
TEST_F(MouseHookTest, TouchLeavesAGhostAndTheMouseMoveBringsPointerAndFocusBack) {
    tap({2500, 300});
    EXPECT_EQ(services.count("showGhost(0)"), 1u);  // only the first touch event shows it
    EXPECT_TRUE(lastMoveWasPen);
    EXPECT_EQ(lastPenScreen, 1);
    EXPECT_EQ(onScreen[0], 0);  // separation keeps the mouse's screen
    EXPECT_EQ(lastTouchDownEventTime, services.clock);
    EXPECT_EQ(lastTouchScreen, 1);
    EXPECT_TRUE(services.called("restore(500,400)"));
    EXPECT_FALSE(services.called("instantFocus(10)"));
    EXPECT_FALSE(services.called("hideGhost(0)"));
    EXPECT_FALSE(hookCallbackLock);

    services.calls.clear();
    services.clock += 3000;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {2501, 300}), HookVerdict::Swallow);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"moveMouse(500,400)", "focusTask(10)",
                                                        "hideGhost(0)", "capture(0)"}));
    EXPECT_FALSE(lastMoveWasPen);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{500, 400}));  // nothing remembered

    services.calls.clear();
    // Only after that takeover does an ordinary move pass and update the remembered point.
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {510, 400}), HookVerdict::Pass);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{510, 400}));
    EXPECT_FALSE(services.called("focusTask(10)"));
}

// Traced: (500,400) 20 ms after the tap is ignored, (501,400) right after is swallowed, and
// (500,400) 251 ms after a fresh tap is swallowed.
TEST_F(MouseHookTest, TheRestoresOwnEchoIsNotTheUsersMouse) {
    tap({2500, 300});
    services.calls.clear();
    services.clock += 20;
    // The system reports the restore as a move to the restored point: nothing happens.
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {500, 400}), HookVerdict::Pass);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_TRUE(lastMoveWasPen);
    EXPECT_FALSE(hookCallbackLock);
    // Elsewhere, or later than 250 ms, a move is the user's mouse again.
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {501, 400}), HookVerdict::Swallow);
    EXPECT_TRUE(services.called("focusTask(10)"));
    tap({2500, 300});
    services.calls.clear();
    services.clock += 251;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {500, 400}), HookVerdict::Swallow);
    EXPECT_TRUE(services.called("focusTask(10)"));
}

// With keyFocusOnPenUp the focus returns on the touch release itself, together with the restore.
TEST_F(MouseHookTest, InstantOptionReturnsFocusOnRelease) {
    keyFocusOnPenUp = true;
    tap({2500, 300});
    EXPECT_TRUE(services.called("restore(500,400)"));
    EXPECT_TRUE(services.called("instantFocus(10)"));
}

TEST_F(MouseHookTest, FocusReturnAfterTouchIsATaskAskedForWhileTheTouchStillCounts) {
    tap({2500, 300});
    services.calls.clear();
    services.clock += 3000;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {2501, 300}), HookVerdict::Swallow);
    // The hook only asks; the activation of window A runs as a task, never inside the hook.
    EXPECT_EQ(services.count("focusTask(10)"), 1u);
    EXPECT_EQ(services.count("sleep(10)"), 0u);
    // The task decides with the touch state of this event: lastMoveWasPen was still set when
    // it was asked for, and the hook's tail cleared it afterwards.
    EXPECT_TRUE(services.penAtFocusRequest);
    EXPECT_FALSE(lastMoveWasPen);
    EXPECT_FALSE(hookCallbackLock);
}

// In every case the first event 3000 ms after a tap moves the mouse back to (500,400). Keys
// released since the touch, a clipped pointer or the option being off each suppress the focus
// task. A release passes but still asks for focus.
TEST_F(MouseHookTest, FirstMouseEventAfterTouchVariants) {
    struct Case {
        const char* name;
        int keysUp = 0;
        bool bounded = false;
        bool returnFocus = true;
        uintptr_t message = HOOK_MOUSEMOVE;
        HookVerdict verdict = HookVerdict::Swallow;
        bool focus = false;
    };
    const Case cases[] = {
        {.name = "typed since the touch", .keysUp = 1},
        {.name = "clipped by another program", .bounded = true},
        {.name = "focus return off", .returnFocus = false},
        {.name = "a release passes",
         .message = HOOK_LBUTTONUP,
         .verdict = HookVerdict::Pass,
         .focus = true},
        {.name = "a press is swallowed", .message = HOOK_LBUTTONDOWN, .focus = true},
    };
    for (const auto& c : cases) {
        // Resets the shared globals so each case starts from the fixture's state.
        SetUp();
        tap({2500, 300});
        keysUpSinceLastPen = c.keysUp;
        services.bounded = c.bounded;
        returnKeyboardFocus = c.returnFocus;
        services.calls.clear();
        services.clock += 3000;
        EXPECT_EQ(send(c.message, {2500, 300}), c.verdict) << c.name;
        EXPECT_TRUE(services.called("moveMouse(500,400)")) << c.name;
        EXPECT_EQ(services.called("focusTask(10)"), c.focus) << c.name;
    }
}

// Without separation the tap moves mouse 0 to screen 1 and runs a foreground check instead of a
// restore, so a later move is not pulled back.
TEST_F(MouseHookTest, WithoutSeparationTheTouchTakesTheMouse) {
    separateMouseAndTouch = false;
    tap({2500, 300});
    EXPECT_EQ(onScreen[0], 1);
    EXPECT_FALSE(services.called("restore(500,400)"));
    EXPECT_TRUE(services.called("checkForeground"));
    services.calls.clear();
    services.clock += 3000;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {2501, 300}), HookVerdict::Pass);
    EXPECT_FALSE(services.called("moveMouse(500,400)"));
}

// A clipped pointer suppresses both the restore and the instant focus, even with keyFocusOnPenUp
// on.
TEST_F(MouseHookTest, ClippedPointerIsNotRestoredOnRelease) {
    services.bounded = true;
    keyFocusOnPenUp = true;
    tap({2500, 300});
    EXPECT_FALSE(services.called("restore(500,400)"));
    EXPECT_FALSE(services.called("instantFocus(10)"));
}

// A second touch press while the first is still stamped clears lastTouchDownEventTime to -1
// instead of restamping it.
TEST_F(MouseHookTest, TwoTouchDownsWithoutLearningPairNothing) {
    send(HOOK_LBUTTONDOWN, {2500, 300}, TOUCH);
    EXPECT_NE(lastTouchDownEventTime, -1);
    send(HOOK_LBUTTONDOWN, {2500, 300}, TOUCH);
    EXPECT_EQ(lastTouchDownEventTime, -1);
}

// In runescapeMode touch presses and releases are swallowed. The first press schedules one delayed
// click at its point, and while runescapeLock is held the press at (2510,300) schedules none.
TEST_F(MouseHookTest, TouchDelayModeSwallowsTheTapAndStartsOneDelayedClick) {
    runescapeMode = true;
    EXPECT_EQ(send(HOOK_LBUTTONDOWN, {2500, 300}, TOUCH), HookVerdict::Swallow);
    EXPECT_EQ(send(HOOK_LBUTTONUP, {2500, 300}, TOUCH), HookVerdict::Swallow);
    EXPECT_EQ(send(HOOK_LBUTTONDOWN, {2510, 300}, TOUCH), HookVerdict::Swallow);
    EXPECT_EQ(services.count("delayedClick(2500,300)(50)"), 1u);
    EXPECT_EQ(services.count("delayedClick(2510,300)(50)"), 0u);
    EXPECT_TRUE(runescapeLock);
    // The delayed click itself is a touch event and acts normally, its release restoring.
    EXPECT_EQ(send(HOOK_LBUTTONDOWN, {2500, 300}, DELAYED_CLICK_MARKER), HookVerdict::Pass);
    EXPECT_EQ(send(HOOK_LBUTTONUP, {2500, 300}, DELAYED_CLICK_MARKER), HookVerdict::Pass);
    EXPECT_TRUE(services.called("restore(500,400)"));
}

// A move to x=1920 is swallowed and the pointer is placed at 1918, which also becomes the
// remembered point, so mouse 0 stays on screen 0.
TEST_F(MouseHookTest, ConfinementHoldsThePointerAtTheEdge) {
    confineMouseToCurrentScreen = true;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {1920, 500}), HookVerdict::Swallow);
    EXPECT_TRUE(services.called("moveMouse(1918,500)"));
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{1918, 500}));
    EXPECT_EQ(onScreen[0], 0);
    EXPECT_EQ(send(HOOK_LBUTTONUP, {1920, 500}), HookVerdict::Pass);
}

// Crossing to screen 1 sets screen 0's remembered point to (981,545) instead of the last point the
// mouse had there.
TEST_F(MouseHookTest, CrossingWithoutConfinementResetsTheOldScreensPosition) {
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {2500, 500}), HookVerdict::Pass);
    EXPECT_EQ(onScreen[0], 1);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{981, 545}));
    EXPECT_EQ(screenLastMouse[0][1].load(), (PointI{2500, 500}));
}

// A move 50 ms after a pen event passes but leaves the remembered point unchanged.
TEST_F(MouseHookTest, EchoAfterATouchIsNotRemembered) {
    lastPenEventOccurred = services.clock - 50;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {700, 700}), HookVerdict::Pass);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{500, 400}));
}

// A fresh lock makes the move pass with no call or state change. Once the lock is 5 seconds old it
// is taken over, the move is handled and the lock is released.
TEST_F(MouseHookTest, NestedCallPassesUnchangedAndAStaleLockIsTakenOver) {
    hookCallbackLock = true;
    hookCallbackLockLastSet = services.nowSeconds();
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {700, 700}), HookVerdict::Pass);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{500, 400}));
    hookCallbackLockLastSet = services.nowSeconds() - 5;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {700, 700}), HookVerdict::Pass);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{700, 700}));
    EXPECT_FALSE(hookCallbackLock);
}

// Paused, the tap makes no calls, yet the foreground-change flag is still cleared.
TEST_F(MouseHookTest, PausedProgramPassesEverything) {
    programPaused = true;
    foregroundChangeEventOccurred = true;
    tap({2500, 300});
    EXPECT_TRUE(services.calls.empty());
    EXPECT_FALSE(lastMoveWasPen);
    EXPECT_FALSE(foregroundChangeEventOccurred);
}

// Adds mouse 1 on screen 1 at (2500,600) and stamps raw input as just seen, so moves are not
// swallowed for lacking it.
class MultiMouseHookTest : public MouseHookTest {
  protected:
    void SetUp() override {
        MouseHookTest::SetUp();
        mouseCount = 2;
        onScreen[1] = 1;
        screenLastMouse[1][1] = PointI{2500, 600};
        lastMouseMoveRawInputOccurred = services.clock;
    }
};

// A move is swallowed once the last raw mouse move is more than 100 ms old; at exactly 100 ms it
// still passes.
TEST_F(MultiMouseHookTest, MovesWithoutRawInputAreSwallowed) {
    lastMouseMoveRawInputOccurred = services.clock - 101;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {510, 400}), HookVerdict::Swallow);
    lastMouseMoveRawInputOccurred = services.clock - 100;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {510, 400}), HookVerdict::Pass);
}

// With the fake's decision set, a plain press and a wheel 121 ms after the previous one are looked
// up and swallowed. The release, a wheel 100 ms after the previous one and an injected press pass.
TEST_F(MultiMouseHookTest, DecisionsAreLookedUpForPressesAndOldWheels) {
    services.decision = true;
    EXPECT_EQ(send(HOOK_LBUTTONDOWN, {500, 400}), HookVerdict::Swallow);
    EXPECT_EQ(send(HOOK_LBUTTONUP, {500, 400}), HookVerdict::Pass);  // releases are not
    lastMouseWheelEvent = services.clock - 100;
    EXPECT_EQ(send(HOOK_MOUSEWHEEL, {500, 400}), HookVerdict::Pass);
    lastMouseWheelEvent = services.clock - 121;
    EXPECT_EQ(send(HOOK_MOUSEWHEEL, {500, 400}), HookVerdict::Swallow);
    EXPECT_EQ(send(HOOK_LBUTTONDOWN, {500, 400}, INJECTED_INPUT_MARKER), HookVerdict::Pass);
    EXPECT_EQ(services.count("lookup(513)"), 1u);
    EXPECT_EQ(services.count("lookup(522)"), 1u);
}

// Switching to mouse 1 shows mouse 0's ghost and hides mouse 1's. It then places the real pointer
// at mouse 1's remembered point, asks for focus and clears currentMouseChanged.
TEST_F(MultiMouseHookTest, NewCurrentMouseTakesTheRealPointer) {
    previousMouse = 0;
    currentMouse = 1;
    currentMouseChanged = true;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {510, 400}), HookVerdict::Swallow);
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"showGhost(0)", "hideGhost(1)", "sleep(10)",
                                        "setCursorPos(2500,600)", "moveMouse(2500,600)",
                                        "focusOnMouseChange"}));
    EXPECT_FALSE(currentMouseChanged);
    currentMouseChanged = true;
    services.calls.clear();
    EXPECT_EQ(send(HOOK_LBUTTONDOWN, {510, 400}), HookVerdict::Pass);
    EXPECT_FALSE(services.called("focusOnMouseChange"));
}

// At 400 events without raw input the hook stops blocking for 10000 ms and reports the loss.
// Inside that window moves pass unremembered even after the counter returns to 0. Past the window,
// with fresh raw input, the window is cleared.
TEST_F(MultiMouseHookTest, WatchdogPassesEverythingAfter400EventsWithoutRawInput) {
    setWatchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput, 400);
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {700, 700}), HookVerdict::Pass);
    EXPECT_EQ(noBlockMouseHookUntil, services.clock + 10000);
    EXPECT_TRUE(services.called("rawInputLost"));
    setWatchdogCount(WatchdogCounter::MouseHookEventsWithoutRawInput, 0);
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {700, 700}), HookVerdict::Pass);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{500, 400}));
    services.clock += 10001;
    lastMouseMoveRawInputOccurred = services.clock;
    EXPECT_EQ(send(HOOK_MOUSEMOVE, {700, 700}), HookVerdict::Pass);
    EXPECT_EQ(noBlockMouseHookUntil, 0);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{700, 700}));
}

// A left release hides the ghost of a mouse idle for more than 300000 ms; at exactly 300000 ms the
// ghost stays.
TEST_F(MultiMouseHookTest, IdleMiceLoseTheirGhostOnALeftRelease) {
    mouseLastMoved[1] = services.clock - 300001;
    send(HOOK_LBUTTONUP, {500, 400});
    EXPECT_TRUE(services.called("hideGhost(1)"));
    services.calls.clear();
    mouseLastMoved[1] = services.clock - 300000;
    send(HOOK_LBUTTONUP, {500, 400});
    EXPECT_FALSE(services.called("hideGhost(1)"));
}

}  // namespace
