/*
 * Tests the pure window-placement rules. They cover which windows count as ordinary, which screen
 * a rectangle is recorded on, the 50 ms pass throttle, moving a normal rectangle between screens
 * of different scale, pairing creation and activation events, taskbar workspace offsets, and
 * per-screen restore records. PlacementTest resets the globals and sets up two screens under
 * screensMutex. Where the code takes a random draw, fixed functions make the resulting positions
 * exact.
 */
#include "monitors/window_placement_rules.h"

#include <gtest/gtest.h>

#include <mutex>

#include "monitors/window_restore_records.h"
#include "state/globals.h"

namespace {

// Fixed draws: 0 and 1 are the two ends of the range, 0.5 is its middle.
float drawZero() {
    return 0.0f;
}
float drawOne() {
    return 1.0f;
}
float drawHalf() {
    return 0.5f;
}

// Two screens: 1920 x 1080 at scale 1.0 and, to its right, 1920 x 1080 at scale 1.5.
class PlacementTest : public ::testing::Test {
  protected:
    const ScreenInfo left{0, 0, 1920, 1080, 1.0f};
    const ScreenInfo right{1920, 0, 1920, 1080, 1.5f};

    void SetUp() override {
        // initialiseArrays resets the shared state first, so the two screens and any records begin
        // from a known start.
        initialiseArrays();
        screenCount = 2;
        std::lock_guard<std::mutex> lock(screensMutex);
        screens[0] = left;
        screens[1] = right;
    }
};

struct KindRow {
    const char* name;
    WindowKind kind;
    bool ordinary;
};

TEST(WindowKindTable, OnlyOrdinaryTopLevelWindowsAreRecorded) {
    // Only a captioned window without a parent, tool-window style or no-activate style is
    // ordinary. A kind with no caption bits is not.
    const KindRow rows[] = {
        {.name = "captioned top-level window", .kind = {.captionBits = true}, .ordinary = true},
        {.name = "tool window",
         .kind = {.toolWindow = true, .captionBits = true},
         .ordinary = false},
        {.name = "no-activate window",
         .kind = {.noActivate = true, .captionBits = true},
         .ordinary = false},
        {.name = "owned pop-up or child",
         .kind = {.hasParent = true, .captionBits = true},
         .ordinary = false},
        {.name = "neither border nor dialog frame", .kind = {}, .ordinary = false},
    };
    for (const KindRow& row : rows) {
        EXPECT_EQ(isOrdinaryWindow(row.kind), row.ordinary) << row.name;
    }
}

struct RecordRow {
    const char* name;
    RectI window;
    int32_t screen;
};

TEST_F(PlacementTest, RecordingScreenTable) {
    // A window must be more than 60 pixels in both directions to be recorded. The screen is taken
    // at the point one third across: 1600 + 1200 / 3 = 2000 lies on the right screen, while -400 +
    // 900 / 3 = -100 lies on no screen, even though most of that window is on the left screen.
    const RecordRow rows[] = {
        {.name = "61 by 61 is recorded", .window = {100, 100, 161, 161}, .screen = 0},
        {.name = "60 wide is not", .window = {100, 100, 160, 300}, .screen = -1},
        {.name = "60 tall is not", .window = {100, 100, 300, 160}, .screen = -1},
        {.name = "one third point on the right screen",
         .window = {1600, 100, 2800, 500},
         .screen = 1},
        {.name = "one third point on no screen, most of it on one",
         .window = {-400, 100, 500, 500},
         .screen = -1},
    };
    for (const RecordRow& row : rows) {
        EXPECT_EQ(recordingScreen(row.window), row.screen) << row.name;
    }
}

TEST(PlacementThrottle, PassesRunMoreThan50MsApart) {
    // A pass is due only when more than 50 ms have passed: 1050 - 1000 = 50 is not enough, 51 is.
    EXPECT_FALSE(placementPassDue(1050, 1000));
    EXPECT_TRUE(placementPassDue(1051, 1000));
    EXPECT_TRUE(placementPassDue(1000, 0));
}

TEST_F(PlacementTest, AMinimisedWindowIsScaledBetweenDpisToARandomSpot) {
    // Moving from scale 1.0 to 1.5 turns 1000 x 700 into 1500 x 1050. Draw 0 puts it at the
    // screen's top-left corner. Draw 1 uses two thirds of the free space: 420 * 2 / 3 = 280 across
    // and 30 * 2 / 3 = 20 down.
    const RectI normal{100, 100, 1100, 800};  // 1000 x 700 on the left screen
    const RectI atZero = rehomedNormalRect(normal, &left, right, nullptr, drawZero);
    EXPECT_EQ(atZero, (RectI{1920, 0, 3420, 1050}));
    const RectI atOne = rehomedNormalRect(normal, &left, right, nullptr, drawOne);
    EXPECT_EQ(atOne.left, 1920 + 280);
    EXPECT_EQ(atOne.top, 0 + 20);
    EXPECT_EQ(atOne.right - atOne.left, 1500);
    // From no screen the size is kept.
    const RectI unscaled = rehomedNormalRect(normal, nullptr, right, nullptr, drawZero);
    EXPECT_EQ(unscaled, (RectI{1920, 0, 2920, 700}));
}

TEST_F(PlacementTest, ATooLargeWindowIsCutToTheScreenAndPutAtItsEdge) {
    const RectI normal{0, 0, 1800, 900};
    // Scaled by 1.5 the window would be 2700 x 1350, larger than the screen, so it is cut to 1920
    // x 1080 and placed at the screen's corner whatever the draw.
    const RectI moved = rehomedNormalRect(normal, &left, right, nullptr, drawHalf);
    EXPECT_EQ(moved, (RectI{1920, 0, 3840, 1080}));
}

TEST_F(PlacementTest, AWindowWithARecordOnTheTargetGoesThereCutToTheScreen) {
    const RectI recorded{2000, 50, 4500, 950};  // 2500 x 900
    // With a record on the target screen, no draw is needed. The record keeps its corner and is
    // cut to the screen's width: 2000 + 1920 = 3920.
    const RectI moved = rehomedNormalRect({0, 0, 10, 10}, &left, right, &recorded, nullptr);
    EXPECT_EQ(moved, (RectI{2000, 50, 3920, 950}));
}

TEST_F(PlacementTest, ARestoredMaximisedWindowFillsTheScreen) {
    const RectI recorded{2000, 50, 2600, 450};
    // A window that was not maximised returns to its record as is. A maximised one takes the whole
    // screen.
    EXPECT_EQ(restoreTarget(recorded, false, right), recorded);
    EXPECT_EQ(restoreTarget(recorded, true, right), (RectI{1920, 0, 3840, 1080}));
}

TEST_F(PlacementTest, ScreenInUseIsTheTouchedOneAfterATouch) {
    // The screen in use is the current mouse's screen. If the last move was a pen, it is the pen's
    // screen; with no current mouse, it is -1.
    currentMouse = 0;
    onScreen[0] = 0;
    lastPenScreen = 1;
    lastMoveWasPen = false;
    EXPECT_EQ(screenInUse(), 0);
    lastMoveWasPen = true;
    EXPECT_EQ(screenInUse(), 1);
    lastMoveWasPen = false;
    currentMouse = -1;
    EXPECT_EQ(screenInUse(), -1);
}

TEST_F(PlacementTest, ANewWindowKeepsItsSizeWithinTheFreeSpace) {
    // The window keeps its size, 400 x 300, without scaling. Draw 1 gives two thirds of the free
    // space: 1520 * 2 / 3 = 1013 across and 780 * 2 / 3 = 520 down.
    EXPECT_EQ(newWindowSpot({0, 0, 400, 300}, right, drawOne), (PointI{1920 + 1013, 520}));
    // Wider than the screen: no free space, so the left edge.
    EXPECT_EQ(newWindowSpot({0, 0, 2500, 300}, right, drawOne).x, 1920);
    EXPECT_EQ(right.topLeft(), (PointI{1920, 0}));
    EXPECT_NE(right.topLeft(), (PointI{1920, 10}));
}

WindowHandle window(uintptr_t value) {
    return reinterpret_cast<WindowHandle>(value);
}

struct PairingRow {
    const char* name;
    bool firstCreated;
    bool secondCreated;
    int64_t gapMs;
    bool paired;
    size_t queuedAfter;
};

TEST(NewWindowPairing, CreationAndActivationPairWithin2000Ms) {
    // A creation and an activation of the same window pair when at most 2000 ms apart, in either
    // order. After 2001 ms the older record expires and the new event stays queued alone. Two
    // creations never pair. Each row starts with an empty buffer.
    const PairingRow rows[] = {
        {.name = "1999 ms",
         .firstCreated = true,
         .secondCreated = false,
         .gapMs = 1999,
         .paired = true,
         .queuedAfter = 0},
        {.name = "2000 ms",
         .firstCreated = true,
         .secondCreated = false,
         .gapMs = 2000,
         .paired = true,
         .queuedAfter = 0},
        {.name = "2001 ms",
         .firstCreated = true,
         .secondCreated = false,
         .gapMs = 2001,
         .paired = false,
         .queuedAfter = 1},
        {.name = "activated first",
         .firstCreated = false,
         .secondCreated = true,
         .gapMs = 500,
         .paired = true,
         .queuedAfter = 0},
        {.name = "two creations",
         .firstCreated = true,
         .secondCreated = true,
         .gapMs = 10,
         .paired = false,
         .queuedAfter = 2},
    };
    for (const PairingRow& row : rows) {
        std::deque<NewWindowRecord> buffer;
        EXPECT_FALSE(pairNewWindowEvent(buffer, window(1), row.firstCreated, 10000)) << row.name;
        EXPECT_EQ(pairNewWindowEvent(buffer, window(1), row.secondCreated, 10000 + row.gapMs),
                  row.paired)
            << row.name;
        EXPECT_EQ(buffer.size(), row.queuedAfter) << row.name;  // expired records are gone
    }
}

TEST(NewWindowPairing, OnlyTheSameWindowPairsAndOthersStayQueuedInOrder) {
    // A match removes only the record for the same window. Windows 1 and 3 stay queued in their
    // arrival order.
    std::deque<NewWindowRecord> buffer;
    pairNewWindowEvent(buffer, window(1), true, 100);
    pairNewWindowEvent(buffer, window(2), true, 200);
    pairNewWindowEvent(buffer, window(3), false, 300);
    EXPECT_TRUE(pairNewWindowEvent(buffer, window(2), false, 400));
    ASSERT_EQ(buffer.size(), 2u);
    EXPECT_EQ(buffer[0].window, window(1));
    EXPECT_EQ(buffer[1].window, window(3));
}

// A taskbar on the top or left makes workspace coordinates differ from screen coordinates.
TEST(WorkspaceCoordinates, ATaskbarOnTheTopOrLeftShiftsTheNormalRectangle) {
    // The expected offset is the work-area corner minus the monitor corner: (1920, 40) - (1920, 0)
    // = (0, 40). Converting to screen coordinates adds the offset and converting back subtracts
    // it. A tool window always gets a zero offset.
    const PointI topBar = workspaceOffset(false, {1920, 0}, {1920, 40});
    EXPECT_EQ(topBar, (PointI{0, 40}));
    const RectI normal{100, 100, 500, 400};
    const RectI onScreen = workspaceToScreen(normal, topBar);
    EXPECT_EQ(onScreen, (RectI{100, 140, 500, 440}));
    EXPECT_EQ(screenToWorkspace(onScreen, topBar), normal);
    EXPECT_EQ(workspaceOffset(false, {0, 0}, {48, 0}), (PointI{48, 0}));
    EXPECT_EQ(workspaceOffset(true, {0, 0}, {48, 40}), (PointI{}));  // tool windows
}

TEST_F(PlacementTest, AWindowJustBelowATopTaskbarIsRecordedOnItsScreen) {
    // The normal rectangle (workspace) of a window 61 pixels tall right under a 40-pixel taskbar
    // on the right screen; in screen coordinates it is on that screen.
    const PointI offset = workspaceOffset(false, {1920, 0}, {1920, 40});
    // The workspace rectangle from y = 0 to 61 becomes y = 40 to 101 on screen. It is 61 tall, so
    // it can be recorded, and its one-third point lies on screen 1.
    const RectI normal = workspaceToScreen(RectI{1920, 0, 2100, 61}, offset);
    EXPECT_EQ(screenOfOneThirdPoint(normal), 1);
    recordWindowRect(1, window(7), normal, false);
    RectI recorded;
    ASSERT_TRUE(recordedWindowRect(1, window(7), recorded));
    EXPECT_EQ(recorded.top, 40);  // restores below the taskbar, not behind it
}

TEST_F(PlacementTest, RecordsKeepOrReplaceAndADestroyedWindowLeavesEveryScreen) {
    // With the last argument true, an existing record is kept; with false, it is replaced.
    // forgetWindowRects removes the window's record from every screen.
    recordWindowRect(0, window(5), {1, 2, 3, 4}, false);
    recordWindowRect(0, window(5), {5, 6, 7, 8}, true);
    recordWindowRect(1, window(5), {9, 9, 99, 99}, false);
    RectI rect;
    ASSERT_TRUE(recordedWindowRect(0, window(5), rect));
    EXPECT_EQ(rect, (RectI{1, 2, 3, 4}));
    recordWindowRect(0, window(5), {5, 6, 7, 8}, false);
    ASSERT_TRUE(recordedWindowRect(0, window(5), rect));
    EXPECT_EQ(rect, (RectI{5, 6, 7, 8}));
    forgetWindowRects(window(5));
    EXPECT_FALSE(recordedWindowRect(0, window(5), rect));
    EXPECT_FALSE(recordedWindowRect(1, window(5), rect));
}

}  // namespace
