// Screens, desktop bounds, edge ownership and the monitor check.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "monitors/hid_monitor_associations.h"
#include "monitors/screens.h"
#include "tests/monitors/monitor_fixtures.h"

namespace {

// Turns a plain number into a DeviceHandle, so the tests can use distinct handles without real
// devices.
DeviceHandle deviceHandle(uintptr_t value) {
    return reinterpret_cast<DeviceHandle>(value);
}

// Counts the window positions remembered for a screen, read while holding their mutex.
size_t restorePositionsOn(int screen) {
    std::lock_guard<std::mutex> lock(windowRestorePositionsMutex);
    return windowRestorePositions[screen].size();
}

// Remembers one window position on the screen, so a test can see whether a layout change keeps or
// clears it.
void rememberWindowOn(int screen) {
    std::lock_guard<std::mutex> lock(windowRestorePositionsMutex);
    windowRestorePositions[screen][deviceHandle(0x77)] = RectI{1, 2, 3, 4};
}

ScreenInfo screenAt(int s) {
    std::lock_guard<std::mutex> lock(screensMutex);
    return screens[s];
}

struct DefaultPointCase {
    ScreenInfo screen;
    PointI expected;
};

void PrintTo(const DefaultPointCase& c, std::ostream* out) {
    *out << c.screen.left << "," << c.screen.top << " " << c.screen.width << "x" << c.screen.height;
}

class DefaultPointTable : public ::testing::TestWithParam<DefaultPointCase> {};

// The expected points show the rule: take the centre using integer halving, move it 21 right when
// the width is over 100, and 5 down when the height is over 100. For example, 1920 x 1080 gives
// 960 + 21 and 540 + 5 = (981, 545). A 101 x 100 screen moves only x: 50 + 21 = 71. The negative
// origin gives -1025 + 50 + 21 = -954.
TEST_P(DefaultPointTable, CentreMovedRightAndDownOnLargeScreens) {
    EXPECT_EQ(defaultPointOnScreen(GetParam().screen), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DefaultPointTable,
    ::testing::Values(DefaultPointCase{{0, 0, 1920, 1080, 1.0f}, {981, 545}},
                      DefaultPointCase{{0, 0, 100, 100, 1.0f}, {50, 50}},
                      DefaultPointCase{{-1920, 0, 1920, 1080, 1.0f}, {-939, 545}},
                      DefaultPointCase{{0, 0, 80, 80, 1.0f}, {40, 40}},
                      DefaultPointCase{{-1025, -101, 101, 101, 1.0f}, {-954, -46}},
                      DefaultPointCase{{0, 0, 101, 100, 1.0f}, {71, 50}}));

class ScreensTest : public MonitorStateTest {
  protected:
    // Installs the monitors in the fake system and runs the monitor check against it.
    void useLayout(MonitorRects::List monitors) {
        system.monitors = std::move(monitors);
        checkMonitors(system);
    }
    static MonitorRects::List sideBySide() {
        // The same three rectangles as the dummy X server's default layout.
        return {monitorAt(0, 0, 1920, 1080, "MONITOR-A"),
                monitorAt(1920, 0, 3200, 1024, "MONITOR-B"),
                monitorAt(-1024, 0, 0, 768, "MONITOR-C")};
    }
};

struct EdgeCase {
    int x;
    int y;
    int expected;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    *out << "(" << c.x << "," << c.y << ")";
}

class EdgeOwnership : public ScreensTest, public ::testing::WithParamInterface<EdgeCase> {};

// Each screen covers left to left + width and top to top + height, excluding the right and bottom
// edges. (1920, 0) is B's first column, (2500, 1024) is just below B, and (1850, 1050) lies in
// both A and C but goes to the lower index, 0. (1950, 1050) lies only in C, because A ends at
// 1920.
TEST_P(EdgeOwnership, RightAndBottomEdgesBelongToTheNeighbour) {
    useLayout({monitorAt(0, 0, 1920, 1080, "MONITOR-A"),
               monitorAt(1920, 0, 3200, 1024, "MONITOR-B"),
               // Overlaps the first monitor's lower right corner.
               monitorAt(1800, 1000, 2000, 1200, "MONITOR-C")});
    EXPECT_EQ(getScreenFromCoords(GetParam().x, GetParam().y), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, EdgeOwnership,
                         ::testing::Values(EdgeCase{0, 0, 0}, EdgeCase{1919, 1079, 0},
                                           EdgeCase{1920, 0, 1},  // left + width is the next one's
                                           EdgeCase{3199, 1023, 1}, EdgeCase{3200, 0, -1},
                                           EdgeCase{2500, 1024, -1}, EdgeCase{-1, 0, -1},
                                           EdgeCase{100, 1080, -1},
                                           EdgeCase{1850, 1050, 0},  // overlap: lower index
                                           EdgeCase{1950, 1050, 2}, EdgeCase{1999, 1199, 2}));

TEST_F(ScreensTest, DesktopBoundsSpanAllScreens) {
    // Top -200 comes from B and bottom 1080 from A. B's size is derived from its rectangle: 3200 -
    // 1920 = 1280 wide and 824 + 200 = 1024 tall.
    useLayout(
        {monitorAt(0, 0, 1920, 1080, "MONITOR-A"), monitorAt(1920, -200, 3200, 824, "MONITOR-B")});
    EXPECT_EQ(screenCount, 2);
    EXPECT_EQ(fullBoundsLeft, 0);
    EXPECT_EQ(fullBoundsTop, -200);
    EXPECT_EQ(fullBoundsRight, 3200);
    EXPECT_EQ(fullBoundsBottom, 1080);
    EXPECT_FALSE(onlyZeroOrOneScreen);
    const ScreenInfo second = screenAt(1);
    EXPECT_EQ(second.left, 1920);
    EXPECT_EQ(second.top, -200);
    EXPECT_EQ(second.width, 1280);
    EXPECT_EQ(second.height, 1024);
}

TEST_F(ScreensTest, ScreensFollowTheSortedMonitorList) {
    {
        std::lock_guard<std::mutex> lock(monitorOrderingMutex);
        monitorOrdering = {{"MONITOR-C", 1}, {"MONITOR-A", 0}};
    }
    useLayout(sideBySide());
    EXPECT_EQ(screenAt(0).left, -1024);
    EXPECT_EQ(screenAt(1).left, 1920);
    EXPECT_EQ(screenAt(2).left, 0);
    EXPECT_EQ(getScreenFromCoords(10, 10), 2);
}

// With no monitor, the bounds fall back to 0, 0, 640, 480. Each mouse up to mouseCount is put on
// no screen, and the default monitor is 0.
TEST_F(ScreensTest, NoMonitorLeavesAnEmptyDesktop) {
    mouseCount = 2;
    useLayout({});
    EXPECT_EQ(screenCount, 0);
    EXPECT_EQ(fullBoundsLeft, 0);
    EXPECT_EQ(fullBoundsTop, 0);
    EXPECT_EQ(fullBoundsRight, 640);
    EXPECT_EQ(fullBoundsBottom, 480);
    EXPECT_EQ(onScreen[0], -1);
    EXPECT_EQ(onScreen[1], -1);
    EXPECT_TRUE(onlyZeroOrOneScreen);
    EXPECT_EQ(defaultMonitor, 0);
    EXPECT_EQ(getScreenFromCoords(0, 0), -1);
}

// With a single screen, every counted mouse is put on it, including one previously set to -1.
TEST_F(ScreensTest, OneScreenPutsEveryMouseOnIt) {
    mouseCount = 3;
    onScreen[2] = -1;
    useLayout({monitorAt(0, 0, 1920, 1080, "MONITOR-A")});
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(onScreen[m], 0) << m;
    }
    EXPECT_TRUE(onlyZeroOrOneScreen);
}

// The test expects the check to find no change from the start values: the mouse position, the
// bounds right of 2400 and the single-screen flag are all left as they were.
TEST_F(ScreensTest, StartValuesMatchASingle800By800Monitor) {
    onScreen[0] = 0;
    screenLastMouse[0][0] = PointI{12, 34};
    defaultMonitor = 0;
    useLayout({monitorAt(0, 0, 800, 800, "MONITOR-A")});
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{12, 34}));
    EXPECT_EQ(screenCount, 1);
    EXPECT_EQ(fullBoundsRight, 2400);  // untouched start value
    EXPECT_FALSE(onlyZeroOrOneScreen);
}

// The second layout differs only in B's scale. The check treats it as unchanged: mice, last
// positions, restore records, the default monitor, the pen flag and digitizer pairings are all
// kept. The screens keep the old scale while the monitor list shows 1.5.
TEST_F(ScreensTest, UnchangedLayoutChangesNothingButTheMonitorList) {
    mouseCount = 2;
    useLayout(sideBySide());
    onScreen[0] = 1;
    onScreen[1] = 2;
    screenLastMouse[1][2] = PointI{-5, 5};
    rememberWindowOn(0);
    defaultMonitor = 2;
    lastMoveWasPen = true;
    pairDigitizer(deviceHandle(9), 1);
    MonitorRects::List rescaled = sideBySide();
    rescaled[1].scale = 1.5f;
    useLayout(rescaled);

    EXPECT_EQ(onScreen[0], 1);
    EXPECT_EQ(onScreen[1], 2);
    EXPECT_EQ(screenLastMouse[1][2].load(), (PointI{-5, 5}));
    EXPECT_EQ(restorePositionsOn(0), 1u);
    EXPECT_EQ(defaultMonitor, 2);
    EXPECT_TRUE(lastMoveWasPen);
    EXPECT_EQ(digitizerScreen(deviceHandle(9)), 1);
    EXPECT_FLOAT_EQ(screenAt(1).scale, 1.0f);  // the screens keep their scale...
    EXPECT_FLOAT_EQ((*monitorRects.monitorInfos())[1].scale, 1.5f);  // ...the list is current
}

// Losing a monitor resets the per-screen state. Last positions become default points: screen 1 is
// 1280 x 1024 at 1920, giving 1920 + 640 + 21 = 2581 and 512 + 5 = 517. The digitizer with a saved
// monitor is paired again with B's new index, 1.
TEST_F(ScreensTest, GoingFromThreeMonitorsToTwoResetsWhatIsKeptPerScreen) {
    mouseCount = 2;
    useLayout(sideBySide());
    onScreen[0] = 2;
    onScreen[1] = 1;
    screenLastMouse[0][0] = PointI{1, 1};
    screenLastMouse[1][1] = PointI{2000, 10};
    rememberWindowOn(1);
    lastMoveWasPen = true;
    const DeviceHandle digitizer = deviceHandle(0x51);
    const DeviceHandle learnedDigitizer = deviceHandle(0x52);
    knowDigitizer(digitizer, "\\\\?\\HID#TOUCH_ONE");
    knowDigitizer(learnedDigitizer, "\\\\?\\HID#TOUCH_TWO");
    saveDigitizerMonitor("\\\\?\\HID#TOUCH_ONE", "MONITOR-B");
    pairDigitizer(digitizer, 2);
    pairDigitizer(learnedDigitizer, 0);
    // The cursor is on no screen of the new layout, so the default monitor falls back to 0.
    system.cursor = PointI{-20, 300};  // on no screen of the new layout

    useLayout(
        {monitorAt(0, 0, 1920, 1080, "MONITOR-A"), monitorAt(1920, 0, 3200, 1024, "MONITOR-B")});

    EXPECT_EQ(screenCount, 2);
    EXPECT_EQ(fullBoundsLeft, 0);
    EXPECT_EQ(fullBoundsRight, 3200);
    EXPECT_EQ(onScreen[0], -1);
    EXPECT_EQ(onScreen[1], -1);
    EXPECT_FALSE(onlyZeroOrOneScreen);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{981, 545}));
    EXPECT_EQ(screenLastMouse[1][1].load(), (PointI{2581, 517}));
    EXPECT_EQ(restorePositionsOn(1), 0u);
    EXPECT_FALSE(lastMoveWasPen);
    EXPECT_EQ(digitizerScreen(digitizer), 1);          // restored from its saved monitor
    EXPECT_EQ(digitizerScreen(learnedDigitizer), -1);  // learned this run: forgotten
    EXPECT_EQ(defaultMonitor, 0);
}

// With multi mouse off no mouse is registered: the one pointer (mouse 0) still must not keep a
// screen that no longer exists.
TEST_F(ScreensTest, LayoutChangeResetsThePointerWithoutRegisteredMice) {
    // The new B is 2944 - 1920 = 1024 wide and 768 tall, so mouse 0 gets 1920 + 512 + 21 = 2453
    // and 384 + 5 = 389. Mouse 1 keeps its start value.
    mouseCount = 0;
    useLayout(sideBySide());
    onScreen[0] = 2;
    screenLastMouse[0][1] = PointI{3000, 900};
    useLayout(
        {monitorAt(0, 0, 1920, 1080, "MONITOR-A"), monitorAt(1920, 0, 2944, 768, "MONITOR-B")});
    EXPECT_EQ(onScreen[0], -1);
    EXPECT_EQ(screenLastMouse[0][1].load(), (PointI{2453, 389}));
    EXPECT_EQ(screenLastMouse[1][1].load(), (PointI{400, 400}));  // no other mouse touched
}

TEST_F(ScreensTest, DefaultMonitorIsTheScreenUnderThePointer) {
    // (-10, 10) lies on C, index 2. (5000, 10) lies on no screen and gives 0. B's left edge at
    // (1920, 0) gives 1.
    system.cursor = PointI{-10, 10};
    useLayout(sideBySide());
    EXPECT_EQ(defaultMonitor, 2);
    system.cursor = PointI{5000, 10};
    setDefaultMonitor(system);
    EXPECT_EQ(defaultMonitor, 0);
    system.cursor = PointI{1920, 0};
    setDefaultMonitor(system);
    EXPECT_EQ(defaultMonitor, 1);
}

// Only the first 64 monitors become screens. Screen 63 spans 630..640, so the bounds end at 640
// and monitors 64 and 65 are ignored. Checking the same list again still resets the mouse, so this
// layout counts as changed every time.
TEST_F(ScreensTest, MoreThan64MonitorsKeepTheFirst64AndRebuildEveryTime) {
    MonitorRects::List many;
    for (int i = 0; i < 66; ++i) {
        many.push_back(monitorAt(i * 10, 0, i * 10 + 10, 10, "MONITOR-" + std::to_string(i)));
    }
    useLayout(many);
    EXPECT_EQ(screenCount, 64);
    EXPECT_EQ(screenAt(63).left, 630);
    EXPECT_EQ(fullBoundsRight, 640);
    onScreen[0] = 5;
    useLayout(many);
    EXPECT_EQ(onScreen[0], -1);
}

TEST_F(ScreensTest, DigitizerPairedThisRunKeepsItsScreen) {
    useLayout(sideBySide());
    const DeviceHandle digitizer = deviceHandle(0x61);
    const DeviceHandle unknownMonitor = deviceHandle(0x62);
    knowDigitizer(digitizer, "TOUCH-ONE");
    knowDigitizer(unknownMonitor, "TOUCH-TWO");
    saveDigitizerMonitor("TOUCH-ONE", "MONITOR-C");
    saveDigitizerMonitor("TOUCH-TWO", "MONITOR-GONE");
    // A pairing made this run wins over the saved monitor C. A saved monitor that no longer exists
    // leaves the digitizer unpaired. After unpairing with -1, the next search restores the saved
    // monitor C, index 2.
    pairDigitizer(digitizer, 0);
    searchForHidToMonitorAssociations();
    EXPECT_EQ(digitizerScreen(digitizer), 0);
    EXPECT_EQ(digitizerScreen(unknownMonitor), -1);
    pairDigitizer(digitizer, -1);
    searchForHidToMonitorAssociations();
    EXPECT_EQ(digitizerScreen(digitizer), 2);
}

}  // namespace
