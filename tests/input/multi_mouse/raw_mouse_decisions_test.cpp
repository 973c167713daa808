// The raw side's decisions with two, three and 64 mice: which mouse owns the real pointer, mixed
// movement, clicks replayed at a mouse's own position, wheels, and the queue the hook reads.
#include <gtest/gtest.h>

#include "input/ghost_pointer/ghost_state.h"
#include "input/hooks/mouse_hook_logic.h"
#include "input/multi_mouse/mouse_decision_queue.h"
#include "input/multi_mouse/raw_mouse_input.h"
#include "state/globals.h"
#include "tests/input/multi_mouse/multi_mouse_fixture.h"

namespace {

// The shared mouse fixture, plus a helper that puts mouse 1 current at a known place.
class RawMouseDecisions : public MultiMouseTest {
  protected:
    // A fresh start with two mice; mouse 1 is current, remembered at (700, 300) on screen 0.
    void twoMiceWithMouse1CurrentAt700By300() {
        // SetUp runs inside the helper so each case in a table starts from fresh globals.
        SetUp();
        registerMice(2);
        screenLastMouse[1][0] = PointI{700, 300};
        onScreen[1] = 0;
        currentMouse = 1;
        // Records mouse 1 as the source of the last raw movement, as a move by mouse 1 would.
        lastMouseMoveRawInput = 1;
    }
};

// One takeover case: the gap between the two mice's moves, and the mixed flag and current mouse it
// should leave.
struct SwitchCase {
    const char* name;
    int64_t gapMs;
    bool mixed;
    int32_t current;
};

TEST_F(RawMouseDecisions, AnotherMouseTakesOverAfter150MsAndMovesTogetherWithin149) {
    const SwitchCase cases[] = {
        {.name = "149 ms", .gapMs = 149, .mixed = true, .current = 0},
        {.name = "150 ms", .gapMs = 150, .mixed = false, .current = 1},
    };
    for (const SwitchCase& c : cases) {
        SetUp();
        registerMice(2);
        play(raw::mouseMove(testMouse(0), 1, 0));
        // Mouse 0 moves first, then mouse 1 gapMs later. At 149 ms the movement is mixed and mouse
        // 0 stays current; at 150 ms mouse 1 takes over and currentMouseChanged is set. In both
        // cases mouse 1 becomes the last raw mover.
        services.clock += c.gapMs;
        play(raw::mouseMove(testMouse(1), 1, 0));
        EXPECT_EQ(mixedMouseMovement, c.mixed) << c.name;
        EXPECT_EQ(currentMouse, c.current) << c.name;
        EXPECT_EQ(currentMouseChanged, c.current == 1) << c.name;
        EXPECT_EQ(lastMouseMoveRawInput, 1) << c.name;
    }
}

TEST_F(RawMouseDecisions, AMouseMovingWhileAnotherHoldsAButtonIsMixedMovement) {
    registerMice(2);
    play(raw::mouseButtons(testMouse(0), 0x0001));
    // Mouse 0's left button is still held, so mouse 1 moving 500 ms later, well past 150 ms, is
    // mixed and does not take over.
    services.clock += 500;
    play(raw::mouseMove(testMouse(1), 3, 0));
    EXPECT_TRUE(mixedMouseMovement);
    EXPECT_EQ(currentMouse, 0);
    EXPECT_TRUE(play(raw::mouseButtons(testMouse(1), 0x0004)))
        << "a button of another mouse while one holds a button is swallowed";
}

TEST_F(RawMouseDecisions, TheQueueDropsOldRecordsAndAMatchDropsTheOlderOnes) {
    // A record queued at 1000 and looked up at 1051 is 51 ms old and dropped, while the records
    // below are 8 to 10 ms old when taken.
    queueMouseDecision(0x0001, 0, true, 1000);
    EXPECT_FALSE(takeMouseDecision(HOOK_LBUTTONDOWN, 1051).has_value()) << "51 ms old";
    queueMouseDecision(0x0004, 0, false, 2000);
    // Taking this left press also drops the older right press queued at 2000 (false), so the right
    // lookup after it gets the 2002 record's true.
    queueMouseDecision(0x0001, 1, true, 2001);
    queueMouseDecision(0x0004, 1, true, 2002);
    EXPECT_EQ(takeMouseDecision(HOOK_LBUTTONDOWN, 2010), std::optional<bool>(true));
    EXPECT_EQ(takeMouseDecision(HOOK_RBUTTONDOWN, 2010), std::optional<bool>(true))
        << "the right press queued before the match went with it";
    // 0x0003 is a press and a release in one report; neither the press lookup nor the release
    // lookup finds a record.
    queueMouseDecision(0x0003, 0, true, 3000);
    EXPECT_FALSE(takeMouseDecision(HOOK_LBUTTONDOWN, 3001).has_value());
    EXPECT_FALSE(takeMouseDecision(HOOK_LBUTTONUP, 3001).has_value());
}

// One press case: the switch, multi mouse and pen states before it, the flags, and whether a
// replay at (700, 300), a true answer and a queued record are expected.
struct ReplayCase {
    const char* name = "";
    bool changed = false;
    bool multi = true;
    bool pen = false;
    uint16_t flags = 0;
    bool replays = false;
    bool answer = false;
    bool queued = false;
};

TEST_F(RawMouseDecisions, PressesAreReplayedAtTheMousesOwnPositionAsTheTableSays) {
    const ReplayCase cases[] = {
        {.name = "switched, multi",
         .changed = true,
         .multi = true,
         .flags = 0x0001,
         .replays = true,
         .answer = true,
         .queued = true},
        {.name = "switched, multi off",
         .changed = true,
         .multi = false,
         .flags = 0x0004,
         .replays = true,
         .answer = false,
         .queued = true},
        {.name = "after touch",
         .changed = false,
         .multi = true,
         .pen = true,
         .flags = 0x0010,
         .replays = true,
         .answer = false,
         .queued = true},
        {.name = "ordinary press",
         .changed = false,
         .multi = true,
         .flags = 0x0040,
         .replays = false,
         .answer = false,
         .queued = true},
        {.name = "two flags at once",
         .changed = true,
         .multi = true,
         .flags = 0x0005,
         .replays = false,
         .answer = false,
         .queued = true},
        {.name = "release",
         .changed = true,
         .multi = true,
         .flags = 0x0002,
         .replays = false,
         .answer = false,
         .queued = false},
    };
    for (const ReplayCase& c : cases) {
        twoMiceWithMouse1CurrentAt700By300();
        currentMouseChanged = c.changed;
        multiMouseEnabled = c.multi;
        lastMoveWasPen = c.pen;
        EXPECT_EQ(play(raw::mouseButtons(testMouse(1), c.flags)), c.answer) << c.name;
        bool replayed = false;
        for (const std::string& call : services.calls) {
            // rfind at position 0 tests whether the call starts with the replay at mouse 1's
            // remembered place.
            replayed = replayed || call.rfind("replay(700,300)", 0) == 0;
        }
        EXPECT_EQ(replayed, c.replays) << c.name;
        const uintptr_t message = convertRawInputMouseClickToHookFormat(c.flags);
        // Flags with no single hook message convert to 0. 0xFFFF is looked up instead, so no
        // record can match, and the expectation then wants nothing queued.
        const auto queued = takeMouseDecision(message == 0 ? 0xFFFF : message, services.clock);
        EXPECT_EQ(queued.has_value(), c.queued && message != 0) << c.name;
    }
}

TEST_F(RawMouseDecisions, ButtonFourAndFiveReplayAsExtraButtons) {
    registerMice(2);
    screenLastMouse[0][0] = PointI{10, 20};
    currentMouseChanged = true;
    // Button 4's press after a switch is replayed at mouse 0's remembered place (10, 20).
    play(raw::mouseButtons(testMouse(0), 0x0100));
    EXPECT_TRUE(services.called("replay(10,20)(128)(2)"));
}

TEST_F(RawMouseDecisions, AClickOfANonCurrentMouseDuringMixedMovementTakesOverAndLandsThere) {
    registerMice(3);
    screenLastMouse[2][1] = PointI{2500, 700};
    onScreen[2] = 1;
    // Three moves 20 ms apart, inside the 150 ms takeover gap, make the movement mixed with mouse
    // 0 still current.
    play(raw::mouseMove(testMouse(0), 2, 0));
    services.clock += 20;
    play(raw::mouseMove(testMouse(1), 2, 0));
    services.clock += 20;
    play(raw::mouseMove(testMouse(2), 0, 0));
    ASSERT_TRUE(mixedMouseMovement);
    ASSERT_EQ(currentMouse, 0);
    services.calls.clear();
    services.clock += 20;
    // Mouse 2's left press is swallowed and makes it current. Mouse 0's ghost is shown and mouse
    // 2's hidden, and the real cursor is placed at mouse 2's spot on screen 1, where the press is
    // replayed. The hook's lookup then finds the swallow decision.
    EXPECT_TRUE(play(raw::mouseButtons(testMouse(2), 0x0001)));
    EXPECT_EQ(currentMouse, 2);
    EXPECT_EQ(previousMouse, 0);
    EXPECT_EQ(currentFocusedMouse, 2);
    EXPECT_TRUE(currentMouseChanged);
    EXPECT_TRUE(services.called("showGhost(0)"));
    EXPECT_TRUE(services.called("hideGhost(2)"));
    EXPECT_TRUE(services.called("setCursorPos(2500,700)"));
    EXPECT_TRUE(services.called("replay(2500,700)(2)(0)"));
    EXPECT_EQ(takeMouseDecision(HOOK_LBUTTONDOWN, services.clock), std::optional<bool>(true));
}

TEST_F(RawMouseDecisions, AWheelRightAfterASwitchIsReplayedOnceAndReachesTheApplicationOnce) {
    registerMice(2);
    const PointI place = screenLastMouse[0][0].load();  // mouse 0's, where the turn is replayed
    const std::string replay =
        "replay(" + std::to_string(place.x) + "," + std::to_string(place.y) + ")(2048)(-120)";
    currentMouseChanged = true;
    // The last wheel turn is set 161 ms back before this one.
    lastMouseWheelEvent = services.clock - 161;
    // After a switch, the turn is replayed at mouse 0's place and the raw side answers true.
    EXPECT_TRUE(play(raw::mouseButtons(testMouse(0), RawMouseButton::WHEEL, -120)));
    EXPECT_TRUE(services.called(replay));
    // The hook sees the original turn after its raw event: it is swallowed, not passed.
    MouseHookEvent original;
    original.point = place;
    EXPECT_EQ(handleMouseHookEvent(HOOK_MOUSEWHEEL, original, services), HookVerdict::Swallow);
    // A turn 100 ms later is not replayed and passes.
    services.clock += 100;
    services.calls.clear();
    // 100 ms after the first turn the raw side answers false and replays nothing.
    EXPECT_FALSE(play(raw::mouseButtons(testMouse(0), RawMouseButton::WHEEL, -120)));
    EXPECT_FALSE(services.called(replay));
    hookCallbackLock = false;
    EXPECT_NE(handleMouseHookEvent(HOOK_MOUSEWHEEL, original, services), HookVerdict::Swallow);
    // After the hook handles the second turn, lastMouseWheelEvent equals that turn's time.
    EXPECT_EQ(lastMouseWheelEvent, services.clock);
}

TEST_F(RawMouseDecisions, InMixedMovementThePointersFollowTheirOwnBenchmarks) {
    registerMice(2);
    screenLastMouse[0][0] = PointI{1000, 500};
    screenLastMouse[1][0] = PointI{300, 300};
    onScreen[1] = 0;
    // Mouse 0's benchmark of 2.0 halves its raw move: (40, -21) becomes (20, -10), since -10.5
    // truncates toward zero. From (1000, 500) that gives (1020, 490).
    mouseSpeedBenchmarks[0] = 2.0f;
    // With mouse 1's hotspot at zero, its ghost is drawn at its position itself: (300, 300) + (-7,
    // 9) = (294, 309).
    hotspotX[1] = 0;
    hotspotY[1] = 0;
    play(raw::mouseMove(testMouse(0), 1, 0));
    services.clock += 10;
    play(raw::mouseMove(testMouse(1), 1, 0));
    ASSERT_TRUE(mixedMouseMovement);
    services.calls.clear();
    services.clock += 10;
    play(raw::mouseMove(testMouse(0), 40, -21));
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{1020, 490}));
    EXPECT_TRUE(services.called("setCursorPos(1020,490)"));
    EXPECT_TRUE(services.called("pointerTask(1020,490)"));
    services.clock += 10;
    play(raw::mouseMove(testMouse(1), -7, 9));
    EXPECT_EQ(screenLastMouse[1][0].load(), (PointI{294, 309}));
    EXPECT_TRUE(services.called("moveGhost(1)(294,309)"));
}

TEST_F(RawMouseDecisions, TheCurrentMousesTargetOutsideEveryScreenIsHeldOnItsScreen) {
    registerMice(2);
    screenLastMouse[0][0] = PointI{10, 500};
    play(raw::mouseMove(testMouse(0), 1, 0));
    services.clock += 10;
    play(raw::mouseMove(testMouse(1), 1, 0));
    ASSERT_TRUE(mixedMouseMovement);
    // Five moves of -100 from x = 10 aim far left of screen 0, the leftmost screen, and the
    // position is held at x = 1.
    for (int i = 0; i < 5; ++i) {
        services.clock += 5;
        play(raw::mouseMove(testMouse(0), -100, 0));
    }
    EXPECT_EQ(onScreen[0], 0);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{1, 500}));
}

TEST_F(RawMouseDecisions, AnotherMouseCrossesToTheNextScreenWithoutConfinement) {
    registerMice(2);
    screenLastMouse[1][0] = PointI{1900, 500};
    onScreen[1] = 0;
    play(raw::mouseMove(testMouse(0), 1, 0));
    services.clock += 10;
    // Mouse 1 at x = 1900 moves 50 to x = 1950, past screen 0's right edge at 1920. It lands on
    // screen 1 and is stored in that screen's slot.
    play(raw::mouseMove(testMouse(1), 50, 0));
    ASSERT_TRUE(mixedMouseMovement);
    EXPECT_EQ(onScreen[1], 1);
    EXPECT_EQ(screenLastMouse[1][1].load(), (PointI{1950, 500}));
    // With confinement on, the same 50 from x = 1900 stops mouse 0 at 1918 and it stays on screen
    // 0.
    confineMouseToCurrentScreen = true;
    screenLastMouse[0][0] = PointI{1900, 400};
    services.clock += 10;
    play(raw::mouseMove(testMouse(0), 50, 0));
    EXPECT_EQ(onScreen[0], 0);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{1918, 400}));
}

TEST_F(RawMouseDecisions, TheFourthUnansweredClickTellsTheWatchdogTheHookIsDead) {
    registerMice(2);
    // The hook never answers in this test, so each press stays unanswered. Three press-and-release
    // pairs are still too few for the watchdog to be told.
    for (int click = 0; click < 3; ++click) {
        play(raw::mouseButtons(testMouse(0), 0x0001));
        play(raw::mouseButtons(testMouse(0), 0x0002));
    }
    EXPECT_FALSE(services.called("hookDead"));
    play(raw::mouseButtons(testMouse(0), 0x0001));
    EXPECT_TRUE(services.called("hookDead"));
}

TEST_F(RawMouseDecisions, TouchOrOwnInputReportedFromAMousesDeviceIsNotThatMousesEvent) {
    registerMice(2);
    lastMoveWasPen = true;
    RawInputRecord touch = raw::mouseButtons(testMouse(0), 0x0001);
    // With lastMoveWasPen set, a press carrying this extra information is answered false.
    touch.mouse.extraInformation = 0xFF515780;
    EXPECT_FALSE(play(touch));
    RawInputRecord replayed = raw::mouseButtons(testMouse(0), 0x0001);
    // A press with this other extra information is answered false as well. Neither press sets
    // mouse 0's button bits or is replayed at its default place.
    replayed.mouse.extraInformation = 0x12348;
    EXPECT_FALSE(play(replayed));
    EXPECT_EQ(mouseButtonDownBits[0], 0);
    EXPECT_EQ(services.count("replay(981,545)(2)(0)"), 0u);
}

TEST_F(RawMouseDecisions, SixtyFourMiceEachTakeOverInTurn) {
    registerMice(64);
    // Each move comes 200 ms after the one before, past the 150 ms gap, so every mouse takes over
    // from the previous one.
    for (int i = 1; i < 64; ++i) {
        services.clock += 200;
        play(raw::mouseMove(testMouse(i), 1, 1));
        EXPECT_EQ(currentMouse, i);
        EXPECT_EQ(previousMouse, i - 1);
    }
}

// One lookup case: the report's flags, whether mouse 0 holds its left button, and whether mouse 1
// has just become current.
struct LookupCase {
    const char* name = "";
    uint16_t flags = 0;
    bool otherHolds = false;  // mouse 0 holds its left button
    bool changed = false;     // mouse 1 has just become current
};

// The hook looks up every press and wheel turn; the raw side's decision for each must wait for
// it in the queue, or the hook pulls raw input for 50 ms and then lets the event pass.
TEST_F(RawMouseDecisions, EveryDecisionTheHookLooksUpHasItsRecord) {
    const LookupCase cases[] = {
        {.name = "left press", .flags = RawMouseButton::LEFT_DOWN},
        {.name = "left press, other holds", .flags = RawMouseButton::LEFT_DOWN, .otherHolds = true},
        {.name = "left press, switched", .flags = RawMouseButton::LEFT_DOWN, .changed = true},
        {.name = "right press, other holds",
         .flags = RawMouseButton::RIGHT_DOWN,
         .otherHolds = true},
        {.name = "middle press, switched", .flags = RawMouseButton::MIDDLE_DOWN, .changed = true},
        {.name = "button 4, other holds",
         .flags = RawMouseButton::BUTTON_4_DOWN,
         .otherHolds = true},
        {.name = "button 5", .flags = RawMouseButton::BUTTON_5_DOWN},
        {.name = "wheel, other holds", .flags = RawMouseButton::WHEEL, .otherHolds = true},
        {.name = "wheel, switched", .flags = RawMouseButton::WHEEL, .changed = true},
        {.name = "wheel", .flags = RawMouseButton::WHEEL},
        {.name = "horizontal wheel", .flags = RawMouseButton::HWHEEL},
        {.name = "horizontal wheel, switched", .flags = RawMouseButton::HWHEEL, .changed = true},
        {.name = "horizontal wheel, other holds",
         .flags = RawMouseButton::HWHEEL,
         .otherHolds = true},
        {.name = "press and release in one report",
         .flags = RawMouseButton::RIGHT_DOWN | RawMouseButton::LEFT_UP},
        {.name = "two presses in one report, other holds",
         .flags = RawMouseButton::RIGHT_DOWN | RawMouseButton::MIDDLE_DOWN,
         .otherHolds = true},
    };
    // The hook looks up these five presses and the two wheels; releases are not looked up.
    constexpr uint16_t LOOKED_UP[] = {RawMouseButton::LEFT_DOWN,     RawMouseButton::RIGHT_DOWN,
                                      RawMouseButton::MIDDLE_DOWN,   RawMouseButton::BUTTON_4_DOWN,
                                      RawMouseButton::BUTTON_5_DOWN, RawMouseButton::WHEEL,
                                      RawMouseButton::HWHEEL};
    for (const LookupCase& c : cases) {
        twoMiceWithMouse1CurrentAt700By300();
        mouseButtonDownBits[0] = c.otherHolds ? RawMouseButton::LEFT_DOWN : 0;
        currentMouseChanged = c.changed;
        // Puts the last wheel turn 1000 ms back, well before this report.
        lastMouseWheelEvent = services.clock - 1000;
        // The 120 is the wheel amount, which the wheel cases use.
        const bool answer = play(raw::mouseButtons(testMouse(1), c.flags, 120));
        int looked = 0;
        // Every looked-up flag in the report must find its own record, holding the same answer the
        // raw side gave.
        for (const uint16_t flag : LOOKED_UP) {
            if ((c.flags & flag) == 0) {
                continue;
            }
            ++looked;
            const auto queued =
                takeMouseDecision(convertRawInputMouseClickToHookFormat(flag), services.clock);
            ASSERT_TRUE(queued.has_value()) << c.name << ": flag " << flag;
            EXPECT_EQ(*queued, answer) << c.name << ": flag " << flag;
        }
        EXPECT_GT(looked, 0) << c.name;
        // While another mouse holds a button, the raw side always swallows.
        if (c.otherHolds) {
            EXPECT_TRUE(answer) << c.name;
        }
    }
}

TEST_F(RawMouseDecisions, AReleaseQueuesNothingAndTheQueueDoesNotGrowWithoutLookups) {
    registerMice(2);
    // A release is never looked up, so it leaves the queue empty.
    play(raw::mouseButtons(testMouse(0), RawMouseButton::LEFT_UP));
    EXPECT_EQ(queuedMouseDecisionCount(), 0u);
    // With multi mouse off the hook never looks up: old records go as new ones come.
    multiMouseEnabled = false;
    // 1000 press-and-release pairs, 20 ms apart, with no lookup. Old records are dropped as new
    // ones come, so at most 4 remain.
    for (int i = 0; i < 1000; ++i) {
        services.clock += 20;
        play(raw::mouseButtons(testMouse(0), RawMouseButton::LEFT_DOWN));
        play(raw::mouseButtons(testMouse(0), RawMouseButton::LEFT_UP));
    }
    EXPECT_LE(queuedMouseDecisionCount(), 4u);
}

TEST_F(RawMouseDecisions, ThePullTakesOnlyTheRecordItAnswers) {
    registerMice(2);
    // A right press was decided while the hook pulled for a left press: its record stays for
    // the right press's own hook event.
    const uint64_t mark = mouseDecisionMark();
    play(raw::mouseButtons(testMouse(0), RawMouseButton::RIGHT_DOWN));
    play(raw::mouseButtons(testMouse(0), RawMouseButton::LEFT_DOWN));
    EXPECT_EQ(takeMouseDecisionQueuedSince(mark, HOOK_LBUTTONDOWN), std::optional<bool>(false));
    EXPECT_EQ(takeMouseDecisionQueuedSince(mark, HOOK_LBUTTONDOWN), std::nullopt);
    EXPECT_EQ(takeMouseDecision(HOOK_RBUTTONDOWN, services.clock), std::optional<bool>(false));
}

}  // namespace
