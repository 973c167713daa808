// The monitor model under Wine on the dummy-driver X server with its default three monitors
// (scripts/xserver-dummy.sh): enumeration, DPI scale, the monitor check, and a layout change
// made with xrandr and announced with WM_DISPLAYCHANGE.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>

#include "monitors/monitor_rects.h"
#include "monitors/monitor_system_win32.h"
#include "monitors/screens.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/input/raw_input/listener_fixtures_win32.h"
#include "tests/state/program_state.h"

namespace {

// The dummy server's default layout as Win32 RECTs (left, top, right, bottom): a 1920 x 1080
// primary, a 1280 x 1024 monitor to its right, and a 1024 x 768 monitor ending at x = 0.
constexpr RECT PRIMARY{0, 0, 1920, 1080};
constexpr RECT RIGHT{1920, 0, 3200, 1024};
constexpr RECT LEFT{-1024, 0, 0, 768};

// Compares the program's RectI with a Win32 RECT field by field, since the two types differ.
bool sameRect(const RectI& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Returns the monitor's position in the list, or -1 if none matches. The tests find monitors by
// rectangle because enumeration order and device ids are not fixed.
int indexOfRect(const MonitorRects::List& infos, const RECT& rect) {
    for (size_t i = 0; i < infos.size(); ++i) {
        if (sameRect(infos[i].rect, rect)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Copies the screen while holding screensMutex, because the display-change handler can rewrite
// screens on the window's thread.
ScreenInfo screenAt(int s) {
    std::lock_guard<std::mutex> lock(screensMutex);
    return screens[s];
}

class ThreeMonitorDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        // Setup fails unless the right and left rectangles are present and exactly three monitors
        // are reported. A layout left changed by an earlier test would otherwise make every check
        // below meaningless.
        ASSERT_TRUE(driver::waitForMonitorRect(RIGHT, 5000) &&
                    driver::waitForMonitorRect(LEFT, 0) && driver::systemMonitorRects().size() == 3)
            << "needs the dummy-driver X server with the default layout of "
               "scripts/xserver-dummy.sh, set before the wineserver started";
        resetProgramState();
        // Setup and TearDown both clear the DPI entry point, so a test that installs dpi144 or
        // dpiFails cannot affect the next test.
        Corvane::Instance()->getDpiForMonitorFn = nullptr;
    }
    void TearDown() override { Corvane::Instance()->getDpiForMonitorFn = nullptr; }
};

TEST_F(ThreeMonitorDesktop, EveryMonitorComesWithItsRectangleNameAndId) {
    // An empty ordering keeps enumeration order. The ids must be distinct, longer than 8
    // characters and not the "UnknownEDID" fallback.
    monitorRects.update(platformMonitorSystem(), {});
    const auto infos = monitorRects.monitorInfos();
    ASSERT_EQ(infos->size(), 3u);
    EXPECT_GE(indexOfRect(*infos, PRIMARY), 0);
    EXPECT_GE(indexOfRect(*infos, RIGHT), 0);
    EXPECT_GE(indexOfRect(*infos, LEFT), 0);
    std::set<std::string> ids;
    for (const auto& info : *infos) {
        // rfind with position 0 returns 0 only when deviceName starts with the prefix.
        EXPECT_EQ(info.deviceName.rfind("\\\\.\\DISPLAY", 0), 0u) << info.deviceName;
        EXPECT_NE(info.deviceId, "UnknownEDID");
        EXPECT_GT(info.deviceId.size(), 8u);
        EXPECT_FLOAT_EQ(info.scale, 1.0f);
        ids.insert(info.deviceId);
    }
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(currentMonitorIds().size(), 3u);
}

TEST_F(ThreeMonitorDesktop, TheMonitorOrderPutsNumberedMonitorsFirst) {
    // The first update only learns the ids. With left = 1 and primary = 0, the left monitor comes
    // first, the right one (no entry) second, and the excluded primary last.
    monitorRects.update(platformMonitorSystem(), {});
    const auto enumerated = monitorRects.monitorInfos();
    const std::string left =
        (*enumerated)[static_cast<size_t>(indexOfRect(*enumerated, LEFT))].deviceId;
    const std::string primary =
        (*enumerated)[static_cast<size_t>(indexOfRect(*enumerated, PRIMARY))].deviceId;
    monitorRects.update(platformMonitorSystem(), {{left, 1}, {primary, 0}});
    const auto ordered = monitorRects.monitorInfos();
    EXPECT_TRUE(sameRect((*ordered)[0].rect, LEFT));
    EXPECT_TRUE(sameRect((*ordered)[1].rect, RIGHT));
    EXPECT_TRUE(sameRect((*ordered)[2].rect, PRIMARY));
}

// The expected scale of 1.5 is 144 / 96, so the scale follows the x value; the y value of 96 would
// give 1.0.
HRESULT WINAPI dpi144(HMONITOR, int, UINT* x, UINT* y) {
    *x = 144;
    *y = 96;
    return 0;
}
// This function writes 192 but reports failure. The expected scale of 1.0 shows that values from a
// failed call are ignored.
HRESULT WINAPI dpiFails(HMONITOR, int, UINT* x, UINT* y) {
    *x = 192;
    *y = 192;
    return E_INVALIDARG;
}

TEST_F(ThreeMonitorDesktop, TheScaleComesFromTheDpiEntryPoint) {
    Corvane::Instance()->getDpiForMonitorFn = dpi144;
    monitorRects.update(platformMonitorSystem(), {});
    for (const auto& info : *monitorRects.monitorInfos()) {
        EXPECT_FLOAT_EQ(info.scale, 1.5f);
    }
    Corvane::Instance()->getDpiForMonitorFn = dpiFails;
    monitorRects.update(platformMonitorSystem(), {});
    for (const auto& info : *monitorRects.monitorInfos()) {
        EXPECT_FLOAT_EQ(info.scale, 1.0f);
    }
    // With the real Shcore entry point, Wine reports 96 DPI, which gives a scale of 1.0.
    HMODULE shcore = LoadLibraryA("Shcore.dll");
    Corvane::Instance()->getDpiForMonitorFn = reinterpret_cast<GetDpiForMonitorFn>(
        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
    monitorRects.update(platformMonitorSystem(), {});
    for (const auto& info : *monitorRects.monitorInfos()) {
        EXPECT_FLOAT_EQ(info.scale, 1.0f);  // 96 DPI under Wine
    }
}

TEST_F(ThreeMonitorDesktop, TheMonitorCheckFillsScreensBoundsAndTheDefaultScreen) {
    // The cursor at (-500, 300) lies on the left monitor, so the default monitor must be the left
    // monitor's index.
    SetCursorPos(-500, 300);
    checkMonitors();
    EXPECT_EQ(screenCount, 3);
    // The bounds are the union of all three rectangles: x from -1024 to 3200, y from 0 to 1080.
    EXPECT_EQ(fullBoundsLeft, -1024);
    EXPECT_EQ(fullBoundsTop, 0);
    EXPECT_EQ(fullBoundsRight, 3200);
    EXPECT_EQ(fullBoundsBottom, 1080);
    const auto infos = monitorRects.monitorInfos();
    const int left = indexOfRect(*infos, LEFT);
    EXPECT_EQ(defaultMonitor, left);
    // Rectangles are half-open. (-1, 767) is inside the left monitor, (-1, 768) is just below its
    // bottom, and x = 1920 belongs to the right monitor.
    EXPECT_EQ(getScreenFromCoords(-1, 767), left);
    EXPECT_EQ(getScreenFromCoords(-1, 768), -1);
    EXPECT_EQ(getScreenFromCoords(1920, 0), indexOfRect(*infos, RIGHT));
    EXPECT_EQ(onScreen[0], -1);
    EXPECT_FALSE(onlyZeroOrOneScreen);
}

// The tray window's part: a hidden top-level window that runs the monitor check on
// WM_DISPLAYCHANGE.
std::atomic<int> displayChanges{0};

// Counts each WM_DISPLAYCHANGE and reruns the monitor check on this window's thread. Every
// message, including that one, still goes to DefWindowProcA.
LRESULT CALLBACK displayChangeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DISPLAYCHANGE) {
        ++displayChanges;
        checkMonitors();
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class LayoutChange : public ThreeMonitorDesktop {
  protected:
    // Restores the default layout and waits for the right monitor, so the next test's setup finds
    // three monitors again.
    void TearDown() override {
        EXPECT_TRUE(driver::setDisplayLayout(driver::DEFAULT_DISPLAY_LAYOUT, 20000));
        EXPECT_TRUE(driver::waitForMonitorRect(RIGHT, 20000));
        ThreeMonitorDesktop::TearDown();
    }
};

TEST_F(LayoutChange, AResizedMonitorIsPickedUpOnTheDisplayChange) {
    HWND window = nullptr;
    // The window is created on a looping thread, so it has a message loop to receive
    // WM_DISPLAYCHANGE. The first check records the starting layout.
    wintest::LoopThread mainThread([&window] {
        wintest::registerClass("CorvaneTestDisplayChange", displayChangeWindowProc);
        window = CreateWindowExA(0, "CorvaneTestDisplayChange", "Corvane", WS_OVERLAPPEDWINDOW,
                                 CW_USEDEFAULT, CW_USEDEFAULT, 640, 480, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        checkMonitors();
    });
    const int right = indexOfRect(*monitorRects.monitorInfos(), RIGHT);
    ASSERT_GE(right, 0);
    // Puts mouse 0 on the right screen at (3000, 1000), so the test can see what the layout change
    // does to it.
    onScreen[0] = right;
    screenLastMouse[0][right] = PointI{3000, 1000};

    // Shrinks the right monitor to 1024 x 768, still at x = 1920.
    ASSERT_TRUE(driver::setDisplayLayout("1920x1080,1024x768@right,1024x768@left", 20000));
    ASSERT_TRUE(driver::waitForMonitorRect(RECT{1920, 0, 2944, 768}, 20000));
    EXPECT_EQ(screenAt(right).width, 1280);  // nothing re-reads the layout by itself

    driver::announceDisplayChange();
    EXPECT_TRUE(waits::waitUntil([] { return displayChanges >= 1; }, 5000,
                                 "a display change to reach the program"));
    EXPECT_EQ(screenAt(right).left, 1920);
    EXPECT_EQ(screenAt(right).width, 1024);
    EXPECT_EQ(screenAt(right).height, 768);
    EXPECT_EQ(screenCount, 3);
    EXPECT_EQ(fullBoundsRight, 2944);
    EXPECT_EQ(fullBoundsBottom, 1080);
    EXPECT_EQ(onScreen[0], -1);  // the pointer's screen is forgotten
    // The old position is not scaled. It is replaced by the new screen's default point: the centre
    // 1920 + 512, 384, moved 21 right and 5 down.
    EXPECT_EQ(screenLastMouse[0][right].load(), (PointI{1920 + 512 + 21, 384 + 5}));
    // DestroyWindow runs on the thread that created the window, as Win32 requires.
    mainThread.run([window] { DestroyWindow(window); });
}

}  // namespace
