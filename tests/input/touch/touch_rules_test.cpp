/*
 * Checks the pointer rules on two side-by-side 1920 x 1080 screens: the inner and record
 * rectangles, clamping into a screen, telling a touch echo from a genuine move, and trackPointer.
 * trackPointer takes the point, the mouse's screen, the point's screen and flags such as confine.
 * It answers which screen the mouse is on, whether to move or swallow, what to remember and which
 * screen to reset.
 */
#include "input/touch/touch_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two 1920 x 1080 screens side by side; the left one at the origin.
const ScreenInfo TWO[2] = {{0, 0, 1920, 1080, 1.0f}, {1920, 0, 1920, 1080, 1.0f}};

// The cases put the inner rectangle at x 2 to 1918 and y 2 to 1077, and the record rectangle at x
// 0 to 1918 and y 0 to 1078, so the last column and row are in neither.
TEST(TouchRules, InnerAndRecordRectangles) {
    const ScreenInfo& s = TWO[0];
    struct Case {
        PointI p;
        bool inner;
        bool record;
    };
    const std::vector<Case> cases = {
        {{0, 0}, false, true},       {{1, 1}, false, true},       {{2, 2}, true, true},
        {{1918, 1077}, true, true},  {{1919, 500}, false, false}, {{1918, 1078}, false, true},
        {{500, 1079}, false, false}, {{-1, 500}, false, false},   {{960, 540}, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isInsideInnerRect(s, c.p), c.inner) << c.p.x << "," << c.p.y;
        EXPECT_EQ(isInsideRecordRect(s, c.p), c.record) << c.p.x << "," << c.p.y;
    }
}

// On the right screen, spanning x 1920 to 3839, points end up within x 1921 to 3838 and y 1 to
// 1078, one pixel in from each edge, whether they start on the edge or far outside it.
TEST(TouchRules, ClampingAtTheInnerRectangle) {
    const ScreenInfo& s = TWO[1];
    struct Case {
        PointI in;
        PointI out;
    };
    const std::vector<Case> cases = {
        {{1921, 1}, {1921, 1}},       {{1920, 0}, {1921, 1}},       {{1000, -50}, {1921, 1}},
        {{3839, 1079}, {3838, 1078}}, {{3838, 1078}, {3838, 1078}}, {{3837, 1077}, {3837, 1077}},
        {{5000, 2000}, {3838, 1078}}, {{2500, 1078}, {2500, 1078}}, {{1922, 2}, {1922, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clampIntoScreen(s, c.in), c.out) << c.in.x << "," << c.in.y;
    }
}

// Against 100,100, anything under 100 ms is an echo even at no distance; from 100 to 1999 ms only
// a jump of more than 900 px is one, and from 2000 ms nothing is.
TEST(TouchRules, EchoAt99And100MsAnd900And901Px) {
    const PointI remembered{100, 100};
    struct Case {
        int64_t ms;
        PointI point;
        bool echo;
    };
    const std::vector<Case> cases = {
        {0, {101, 100}, true},     {99, {101, 100}, true},
        {100, {101, 100}, false},  {100, {1000, 100}, false},  // exactly 900 px
        {100, {1001, 100}, true},                              // 901 px
        {1999, {1001, 100}, true}, {2000, {1001, 100}, false},
        {50, {100, 100}, true},    {1500, {640, 820}, false},  // 900 px on a diagonal (540, 720)
        {1500, {641, 820}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isTouchEcho(c.ms, c.point, remembered), c.echo)
            << c.ms << " ms at " << c.point.x << "," << c.point.y;
    }
}

// Builds a move that is never an echo: the remembered point is the point itself and 100000 ms have
// passed since the pen, far past 2000.
PointerTrackInput genuineMove(PointI point, int32_t os, int32_t s) {
    PointerTrackInput in;
    in.point = point;
    in.onScreen = os;
    in.pointScreen = s;
    in.remembered = point;
    in.msSincePen = 100000;
    return in;
}

TEST(TouchRules, MouseWithoutScreenTakesThePointsScreen) {
    // The mouse on no screen, -1, takes the point's screen 1 without remembering anything, and
    // stays on -1 when the point is on none.
    auto in = genuineMove({2000, 10}, -1, 1);
    auto out = trackPointer(in, TWO, 2);
    EXPECT_EQ(out.onScreen, 1);
    EXPECT_FALSE(out.remember);
    in.pointScreen = -1;
    EXPECT_EQ(trackPointer(in, TWO, 2).onScreen, -1);
}

TEST(TouchRules, EchoRemembersNothingAndFollowsWithoutConfinement) {
    auto in = genuineMove({2500, 500}, 0, 1);
    // 50 ms since the pen makes this an echo; it follows the point to screen 1 unless confined,
    // when it stays on 0 and the pointer is left where it is.
    in.msSincePen = 50;
    auto out = trackPointer(in, TWO, 2);
    EXPECT_FALSE(out.remember);
    EXPECT_FALSE(out.swallow);
    EXPECT_EQ(out.onScreen, 1);
    in.confine = true;
    out = trackPointer(in, TWO, 2);
    EXPECT_EQ(out.onScreen, 0);
    EXPECT_FALSE(out.movePointer);
}

TEST(TouchRules, SameScreenRemembersInsideTheRecordRectangle) {
    auto out = trackPointer(genuineMove({500, 500}, 0, 0), TWO, 2);
    EXPECT_TRUE(out.remember);
    EXPECT_EQ(out.rememberScreen, 0);
    EXPECT_EQ(out.rememberPoint, (PointI{500, 500}));
    EXPECT_FALSE(out.swallow);
    // On the last column the point is not remembered.
    out = trackPointer(genuineMove({1919, 500}, 0, 0), TWO, 2);
    EXPECT_FALSE(out.remember);
    // One screen and a point on none: nothing is remembered.
    auto in = genuineMove({-5, 500}, 0, -1);
    // With atMostOneScreen and one screen, a point on no screen keeps the mouse on screen 0 and
    // remembers nothing.
    in.atMostOneScreen = true;
    out = trackPointer(in, TWO, 1);
    EXPECT_FALSE(out.remember);
    EXPECT_EQ(out.onScreen, 0);
}

// A confined mouse on screen 0 whose point is on screen 1 or on none is moved to the point clamped
// into screen 0, for example 1920,500 to 1918,500 and -3,0 to 1,1. The move is swallowed except on
// a button release, the clamped point is remembered, and no screen is reset.
TEST(TouchRules, CrossingScreensWithConfinementHoldsThePointerAtTheEdge) {
    struct Case {
        PointI point;
        int32_t s;
        bool release;
        PointI expected;
    };
    const std::vector<Case> cases = {
        {{1920, 500}, 1, false, {1918, 500}},
        {{1925, 1079}, 1, false, {1918, 1078}},
        {{1920, 500}, 1, true, {1918, 500}},
        {{-3, 0}, -1, false, {1, 1}},
    };
    for (const auto& c : cases) {
        auto in = genuineMove(c.point, 0, c.s);
        in.confine = true;
        in.buttonRelease = c.release;
        auto out = trackPointer(in, TWO, 2);
        EXPECT_EQ(out.onScreen, 0);
        EXPECT_TRUE(out.movePointer);
        EXPECT_EQ(out.moveTo, c.expected);
        EXPECT_EQ(out.swallow, !c.release);
        EXPECT_TRUE(out.remember);
        EXPECT_EQ(out.rememberScreen, 0);
        EXPECT_EQ(out.rememberPoint, c.expected);
        EXPECT_EQ(out.resetToDefaultScreen, -1);
    }
}

TEST(TouchRules, CrossingScreensWithoutConfinementChangesTheMousesScreen) {
    // Unconfined, the mouse changes to screen 1, asks for its old screen 0 to be reset, and
    // remembers the point on screen 1 without moving or swallowing.
    auto out = trackPointer(genuineMove({2500, 500}, 0, 1), TWO, 2);
    EXPECT_EQ(out.onScreen, 1);
    EXPECT_EQ(out.resetToDefaultScreen, 0);
    EXPECT_TRUE(out.remember);
    EXPECT_EQ(out.rememberScreen, 1);
    EXPECT_EQ(out.rememberPoint, (PointI{2500, 500}));
    EXPECT_FALSE(out.movePointer);
    EXPECT_FALSE(out.swallow);
}

TEST(TouchRules, OutermostPixelsAreClampedAndRememberedWithoutMoving) {
    // The first column of the right screen is not inside any inner rectangle.
    auto out = trackPointer(genuineMove({1920, 500}, 0, 1), TWO, 2);
    // So the mouse stays on screen 0 and remembers 1920,500 clamped into it as 1918,500, without
    // the pointer being moved.
    EXPECT_EQ(out.onScreen, 0);
    EXPECT_EQ(out.resetToDefaultScreen, -1);
    EXPECT_TRUE(out.remember);
    EXPECT_EQ(out.rememberScreen, 0);
    EXPECT_EQ(out.rememberPoint, (PointI{1918, 500}));
    EXPECT_FALSE(out.movePointer);
    EXPECT_FALSE(out.swallow);
    // A point in no screen at all.
    out = trackPointer(genuineMove({500, 2000}, 0, -1), TWO, 2);
    EXPECT_EQ(out.onScreen, 0);
    // Clamped into screen 0, y 2000 becomes 1078 while x 500 stays.
    EXPECT_EQ(out.rememberPoint, (PointI{500, 1078}));
}

TEST(TouchRules, ClippedByAnotherProgramTheMouseFollowsThePoint) {
    auto in = genuineMove({2500, 500}, 0, 1);
    in.clippedByOtherProgram = true;
    in.confine = true;
    // Another program's clip wins over confine, so the mouse follows the point to screen 1 without
    // the pointer being moved back.
    auto out = trackPointer(in, TWO, 2);
    EXPECT_EQ(out.onScreen, 1);
    EXPECT_FALSE(out.movePointer);
    EXPECT_FALSE(out.swallow);
    EXPECT_TRUE(out.remember);
    EXPECT_EQ(out.rememberScreen, 1);
    // Off every screen: the mouse is left without a screen, nothing remembered.
    in.point = {500, 5000};
    in.pointScreen = -1;
    out = trackPointer(in, TWO, 2);
    EXPECT_EQ(out.onScreen, -1);
    EXPECT_FALSE(out.remember);
}

}  // namespace
