// The speed benchmark of a mouse moving alone: the measurement window, the evaluation, and the
// check that saves new or drifted benchmarks.
#include <gtest/gtest.h>

#include "input/hooks/mouse_hook_logic.h"
#include "input/multi_mouse/mixed_movement.h"
#include "input/multi_mouse/speed_calibration.h"
#include "state/globals.h"
#include "tests/input/multi_mouse/multi_mouse_fixture.h"

namespace {

using SpeedCalibration = MultiMouseTest;

// Drives the mouse-speed benchmark through raw moves, hook moves and direct calls. Raw counts and
// pointer pixels gather in shared global sums over a window that starts at mouseBenchingSince, and
// a later raw event evaluates them into mouseSpeedBenchmarks. Buttons, mouse switches, long pauses
// and pointer jumps restart the window. The evaluation step and the absolute-coordinate
// conversions are checked with tables. The save check is given countSave as its save action, so
// the tests can count saves and see what was stored.
int saves = 0;
// Counts each call in saves, which each test zeroes before use. It records the current benchmarks
// under the names' lock first and the saved map's lock second, so a later check compares against
// what this call stored.
void countSave() {
    ++saves;
    // A save stores every registered mouse's benchmark, as the settings writer does.
    std::lock_guard<std::mutex> names(mouseNamesMutex);
    std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
    for (int m = 0; m < mouseCount; ++m) {
        lastSavedMouseBenchmarks[mouseNames[m]] = mouseSpeedBenchmarks[m].load();
    }
}

// Raw moves of 70+50 by 30+30 give sums of 120 and 60 against 100 and 50 hook pixels, a ratio of
// 1.2 on both axes. Moving a twentieth of the way from 1.0 gives 1.0 + 0.2 / 20 = 1.01.
TEST_F(SpeedCalibration, RawCountsAgainstPointerPixelsMoveTheBenchmarkATwentiethOfTheWay) {
    registerMice(2);
    resetMouseSpeedBenchmarking(services.clock);
    const int64_t start = services.clock;
    services.clock = start + 10;
    play(raw::mouseMove(testMouse(0), 70, 30));
    services.clock = start + 40;
    play(raw::mouseMove(testMouse(0), 50, 30));
    mouseHookInputBenchDeltaX = 100;
    mouseHookInputBenchDeltaY = 50;
    services.clock = start + 60;
    play(raw::mouseMove(testMouse(0), 5, 5));
    // The evaluating 5,5 move is not part of the ratio: with it the sums would be 125 and 65,
    // giving ratios of 1.25 and 1.3, and the result would not be 1.01.
    EXPECT_FLOAT_EQ(mouseSpeedBenchmarks[0], 1.01f);
    EXPECT_EQ(mouseBenchingSince, start + 60) << "the window restarts after an evaluation";
    // The evaluating move's own counts do not seed the new window either.
    EXPECT_EQ(rawInputBenchDeltaX, 0);
}

// The same measurement with the pointer pixels coming from the hook's own events: each move adds
// the pointer's movement since the previous one, and a jump restarts the window.
TEST_F(SpeedCalibration, TheHooksMovesFeedThePointerPixels) {
    registerMice(2);
    // The pointer's remembered position on its screen seeds the hook moves, so mouse 0 must be on
    // a valid screen to index screenLastMouse.
    const int32_t screen = onScreen[0];
    ASSERT_GE(screen, 0);
    resetMouseSpeedBenchmarking(services.clock);
    const int64_t start = services.clock;
    services.clock = start + 10;
    play(raw::mouseMove(testMouse(0), 70, 30));
    services.clock = start + 40;
    play(raw::mouseMove(testMouse(0), 50, 30));
    PointI pointer = screenLastMouse[0][screen].load();
    const auto hookMove = [&](PointI to) {
        MouseHookEvent event;
        event.point = to;
        handleMouseHookEvent(HOOK_MOUSEMOVE, event, services);
    };
    // Two hook moves of 50 by 25 add up to the same 100 by 50 as the previous test, so the same
    // evaluation to 1.01 follows.
    for (int64_t at : {start + 45, start + 50}) {
        services.clock = at;
        pointer = PointI{pointer.x + 50, pointer.y + 25};
        hookMove(pointer);
    }
    EXPECT_EQ(mouseHookInputBenchDeltaX, 100);
    EXPECT_EQ(mouseHookInputBenchDeltaY, 50);
    services.clock = start + 60;
    play(raw::mouseMove(testMouse(0), 5, 5));
    EXPECT_FLOAT_EQ(mouseSpeedBenchmarks[0], 1.01f);

    services.clock = start + 65;
    play(raw::mouseMove(testMouse(0), 5, 5));  // backs the next hook moves
    // pointer was not advanced after the loop, so this point is 10 pixels from the last hook
    // point.
    hookMove(PointI{pointer.x + 10, pointer.y});
    EXPECT_EQ(mouseHookInputBenchDeltaX, 10);
    services.clock = start + 66;
    // This is measured from the previous hook point at pointer.x + 10, not from pointer, so the
    // step is exactly 200.
    hookMove(PointI{pointer.x + 210, pointer.y});
    EXPECT_EQ(mouseHookInputBenchDeltaX, 0) << "a jump of 200 pixels restarts the window";
    EXPECT_EQ(mouseBenchingSince, start + 66);
}

// One call of nextSpeedBenchmark with a current benchmark of 1.0: the raw and hook sums of a
// window and the benchmark it should return.
struct EvaluationCase {
    const char* name;
    int32_t rawX, rawY, hookX, hookY;
    float expected;
};

// A discarded measurement returns the current 1.0 unchanged. Only the 120/100, 60/50 case moves
// it, to 1.01.
TEST(SpeedBenchmark, MeasurementsWithTooLittleMovementOrWildRatiosAreDiscarded) {
    const EvaluationCase cases[] = {
        {.name = "ratio 1.2",
         .rawX = 120,
         .rawY = 60,
         .hookX = 100,
         .hookY = 50,
         .expected = 1.01f},
        {.name = "y sum 8 px", .rawX = 120, .rawY = 10, .hookX = 100, .hookY = 8, .expected = 1.0f},
        {.name = "ratio 12", .rawX = 1200, .rawY = 60, .hookX = 100, .hookY = 50, .expected = 1.0f},
        {.name = "zero raw sum",
         .rawX = 0,
         .rawY = 60,
         .hookX = 100,
         .hookY = 50,
         .expected = 1.0f},
    };
    for (const EvaluationCase& c : cases) {
        EXPECT_FLOAT_EQ(nextSpeedBenchmark(1.0f, c.rawX, c.rawY, c.hookX, c.hookY), c.expected)
            << c.name;
    }
}

// The sums are preset to the measurement that yields 1.01. A result of 1.0 therefore shows that
// the 80 ms pause skipped the evaluation, rather than the data being judged unfit.
TEST_F(SpeedCalibration, AFirstRawEventAfter80MsRestartsTheWindowWithoutEvaluating) {
    registerMice(2);
    resetMouseSpeedBenchmarking(services.clock);
    rawInputBenchDeltaX = 120;
    rawInputBenchDeltaY = 60;
    mouseHookInputBenchDeltaX = 100;
    mouseHookInputBenchDeltaY = 50;
    services.clock += 80;
    play(raw::mouseMove(testMouse(0), 5, 5));
    EXPECT_FLOAT_EQ(mouseSpeedBenchmarks[0], 1.0f);
    EXPECT_EQ(mouseBenchingSince, services.clock);
    EXPECT_EQ(mouseHookInputBenchDeltaX, 0);
}

// A move of 100 by 100 from 600,400 adds 100 to the X sum of 30 and keeps the window. The next
// move, 200 by 0, clears the sums and restarts the window at its time, 2000.
TEST_F(SpeedCalibration, APointerJumpOf200PixelsRestartsTheWindow) {
    mouseBenchingSince = 5;
    mouseHookInputBenchDeltaX = 30;
    feedSpeedCalibration(PointI{700, 500}, PointI{600, 400}, 1000);
    EXPECT_EQ(mouseHookInputBenchDeltaX, 130);
    EXPECT_EQ(mouseBenchingSince, 5);
    feedSpeedCalibration(PointI{900, 500}, PointI{700, 500}, 2000);
    EXPECT_EQ(mouseHookInputBenchDeltaX, 0);
    EXPECT_EQ(mouseBenchingSince, 2000);
}

// A buttons record restarts the window at the current clock.
TEST_F(SpeedCalibration, AButtonAndASwitchRestartTheWindow) {
    registerMice(2);
    mouseBenchingSince = 5;
    play(raw::mouseButtons(testMouse(0), 0x0001));
    EXPECT_EQ(mouseBenchingSince, services.clock);
    play(raw::mouseButtons(testMouse(0), 0x0002));
    // The window is set back to 5 after the second buttons record, so only the switch to mouse 1
    // after the pause can move it.
    mouseBenchingSince = 5;
    services.clock += 500;
    play(raw::mouseMove(testMouse(1), 3, 3));
    ASSERT_EQ(currentMouse, 1);
    EXPECT_NE(mouseBenchingSince, 5);
}

// Mouse 0 drifts from a saved 1.30 to 1.70 and mouse 1 from 1.0 to 3.0. One save covers both, and
// the check time is recorded.
TEST_F(SpeedCalibration, ADriftOfMoreThanATwentiethSavesAndStops) {
    registerMice(2);
    {
        std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
        lastSavedMouseBenchmarks[testMouse(0).name] = 1.30f;
        lastSavedMouseBenchmarks[testMouse(1).name] = 1.0f;
    }
    mouseSpeedBenchmarks[0] = 1.70f;
    mouseSpeedBenchmarks[1] = 3.0f;
    saves = 0;
    runBenchmarkSaveCheck(4242, countSave);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(lastCheckedForBenchmarkSaveNeeded, 4242);
    mouseSpeedBenchmarks[0] = 1.60f;  // (1.70 - 1.60) / 1.60 is within a fifth
    saves = 0;
    // countSave stored 1.70 and 3.0 at the first check, so this check compares against those
    // values.
    runBenchmarkSaveCheck(4243, countSave);
    EXPECT_EQ(saves, 0);
}

// With two mice and no saved entries, a single save stores both, rather than one save per mouse.
TEST_F(SpeedCalibration, NewMiceWithoutASavedBenchmarkCauseOneSave) {
    registerMice(2);
    saves = 0;
    runBenchmarkSaveCheck(10, countSave);
    EXPECT_EQ(saves, 1);
}

// The check ran at the current clock, so an immediate right release does nothing. A release
// 1799999 later starts the check through the services.
TEST_F(SpeedCalibration, WithTwoMiceARightReleaseStartsTheCheckOnlyOncePerInterval) {
    registerMice(2);
    lastCheckedForBenchmarkSaveNeeded = services.clock;
    MouseHookEvent release;
    release.point = {981, 545};
    lastMouseMoveRawInputOccurred = services.clock;
    handleMouseHookEvent(HOOK_RBUTTONUP, release, services);
    EXPECT_FALSE(services.called("benchmarkCheck"));
    services.clock += 1799999;
    lastMouseMoveRawInputOccurred = services.clock;
    handleMouseHookEvent(HOOK_RBUTTONUP, release, services);
    EXPECT_TRUE(services.called("benchmarkCheck"));
}

struct AbsoluteCase {
    const char* name;
    int32_t absolute;
    int32_t size;
    std::optional<int32_t> pixel;
};

// The middle case needs more than 32 bits: 32768 * 70000 = 2293760000 exceeds the int32 maximum,
// and the expected 35000 equals that product divided by 65536. Full scale, 65535, reaches the
// whole 70000 width, and a zero size gives no pixel.
TEST(AbsoluteRawInput, StaysSoundForAnyScreenSize) {
    const AbsoluteCase cases[] = {
        {.name = "1920 wide", .absolute = 65535, .size = 1920, .pixel = 65535 / 34},
        {.name = "70000 wide", .absolute = 65535, .size = 70000, .pixel = 70000},
        {.name = "70000 wide, middle", .absolute = 32768, .size = 70000, .pixel = 35000},
        {.name = "no size", .absolute = 100, .size = 0, .pixel = std::nullopt},
    };
    for (const AbsoluteCase& c : cases) {
        EXPECT_EQ(absoluteRawToPixel(c.absolute, c.size), c.pixel) << c.name;
    }
}

// Each desktop is sampled every 37 pixels from its left edge. The set includes a desktop with a
// negative left edge and one wider than the 65536 normalised steps.
TEST(ReplayedClicks, LandOnTheirPixelOnAnyDesktop) {
    const RectI desktops[] = {{0, 0, 1920, 1080}, {-1024, 0, 3200, 1080}, {0, 0, 70000, 900}};
    for (const RectI& desktop : desktops) {
        const int32_t width = desktop.right - desktop.left;
        for (int32_t x = desktop.left; x < desktop.right; x += 37) {
            const PointI n = normaliseToVirtualDesktop(PointI{x, 0}, desktop);
            ASSERT_GE(n.x, 0);
            ASSERT_LE(n.x, 65535);
            // A desktop wider than 65536 pixels has more pixels than normalised values, so only
            // the range is checked there. Otherwise, mapping back with left + n * width / 65536
            // must hit x exactly.
            if (width <= 65536) {
                const int64_t back = desktop.left + static_cast<int64_t>(n.x) * width / 65536;
                ASSERT_EQ(back, x) << width;
            }
        }
    }
}

}  // namespace
