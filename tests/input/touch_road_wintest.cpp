// The road of one touch inside one process: the real mouse-input thread with its hook and
// ghost windows, driven by touch-marked input; the pointer and focus come back.
#include <windows.h>

#include <gtest/gtest.h>

#include "engine/corvane.h"
#include "engine/globals.h"
#include "input/listeners.h"
#include "monitors/screens.h"
#include "tests/driver/driver.h"
#include "tests/input/listener_fixtures_win32.h"

namespace {

HWND ghostWindow() {
    return static_cast<HWND>(ghostCursorWnds[0].load());
}

// A plain top-level window on a thread with a message loop, like another program's window.
class TestWindow {
  public:
    TestWindow(const char* title, POINT at)
        : thread_([this, title, at] {
              wintest::registerClass("CvnTouchRoadWindow", DefWindowProcA);
              window_ = CreateWindowExA(0, "CvnTouchRoadWindow", title,
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, at.x, at.y, 400, 300,
                                        nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
          }) {}
    HWND window() const { return window_; }
    void activate() {
        thread_.run([this] { SetForegroundWindow(window_); });
    }

  private:
    HWND window_ = nullptr;
    wintest::LoopThread thread_;
};

bool cursorAt(POINT expected) {
    return wintest::waitUntil(
        [expected] {
            const POINT p = driver::cursorPosition();
            return p.x == expected.x && p.y == expected.y;
        },
        3000);
}

bool inFront(HWND window) {
    return wintest::waitUntil([window] { return GetForegroundWindow() == window; }, 3000);
}

class TouchRoad : public ::testing::Test {
  protected:
    void SetUp() override {
        initialiseArrays();
        checkMonitors();
        ASSERT_GE(screenCount.load(), 2) << "needs two monitors";
        mousePlace = {screens[0].left + 300, screens[0].top + 250};
        touchPlace = {screens[1].left + 200, screens[1].top + 200};
        currentMouse = 0;
        mouseCount = 0;
        multiMouseEnabled = false;
        programPaused = false;
        separateMouseAndTouch = true;
        returnKeyboardFocus = true;
        dontReturnKeyboardFocusOnPenUpSameScreen = true;
        keyFocusOnPenUp = true;
        lastMoveWasPen = false;
        wintest::registerInputWindowClasses();
        rawInputListenerSetup();
        ASSERT_TRUE(wintest::waitUntil(
            [] {
                return IsWindow(ghostWindow()) && Corvane::Instance()->mouseHookHandle != nullptr;
            },
            10000));
    }
    POINT mousePlace{};
    POINT touchPlace{};
};

TEST_F(TouchRoad, TouchOnTheOtherMonitorReturnsPointerAndFocus) {
    TestWindow a("A", {mousePlace.x - 100, mousePlace.y - 100});
    TestWindow b("B", {touchPlace.x - 100, touchPlace.y - 100});
    // The user works in A with the mouse.
    driver::injectMouseMove(mousePlace.x, mousePlace.y);
    a.activate();
    ASSERT_TRUE(inFront(a.window()));
    driver::injectMouseButton(true);
    driver::injectMouseButton(false);
    ASSERT_TRUE(
        wintest::waitUntil([&] { return foregroundWindows[0].load() == a.window(); }, 3000));
    ASSERT_EQ(onScreen[0].load(), 0);
    // A touch on B, on the other monitor.
    driver::injectMouseMove(touchPlace.x, touchPlace.y, driver::TOUCH_EXTRA_INFO);
    driver::injectMouseButton(true, driver::TOUCH_EXTRA_INFO);
    ASSERT_TRUE(wintest::waitUntil([] { return IsWindowVisible(ghostWindow()) != FALSE; }, 3000));
    RECT ghost{};
    GetWindowRect(ghostWindow(), &ghost);
    EXPECT_EQ(ghost.left, mousePlace.x - hotspotX[0].load());
    EXPECT_EQ(ghost.top, mousePlace.y - hotspotY[0].load());
    driver::injectMouseButton(false, driver::TOUCH_EXTRA_INFO);
    // Released: the pointer is back where the mouse was, and A has the focus again.
    EXPECT_TRUE(cursorAt(mousePlace));
    EXPECT_TRUE(inFront(a.window()));
    // The next mouse move hides the ghost.
    driver::injectMouseMove(mousePlace.x + 5, mousePlace.y);
    EXPECT_TRUE(wintest::waitUntil([] { return IsWindowVisible(ghostWindow()) == FALSE; }, 3000));
}

}  // namespace
