// The road of one touch inside one process: the real mouse-input thread with its hook and
// ghost windows, driven by touch-marked input; the pointer and focus come back. The test
// windows A and B belong to the test's thread, which pumps their messages while it waits.
// While a low-level mouse hook is installed, Wine moves its own pointer for injected input but
// not the display's; reading the position more than 100 ms after a change reads the display's.
// The display's pointer is parked away from every window first, so only a real pointer move
// (the program's restore) brings the position read back to the mouse's place.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>

#include "engine/corvane.h"
#include "engine/globals.h"
#include "input/listeners.h"
#include "monitors/screens.h"
#include "tests/driver/driver.h"
#include "tests/input/listener_fixtures_win32.h"
#include "tests/input/mouse_event_recorder.h"

namespace {

// What the test windows saw of left presses: which window, when, with which extra information.
std::atomic<HWND> lastPressWindow{nullptr};
std::atomic<ULONGLONG> lastPressTick{0};
std::atomic<ULONG_PTR> lastPressExtraInfo{0};
std::atomic<int> presses{0};

LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        lastPressWindow = window;
        lastPressTick = GetTickCount64();
        lastPressExtraInfo = static_cast<ULONG_PTR>(GetMessageExtraInfo());
        ++presses;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND ghostWindow() {
    return static_cast<HWND>(ghostCursorWnds[0].load());
}

bool waitFor(const std::function<bool()>& condition, DWORD timeoutMs = 3000) {
    return MouseEventRecorder::pumpUntil(condition, timeoutMs);
}

bool cursorAt(POINT expected) {
    return waitFor([expected] {
        const POINT p = driver::cursorPosition();
        return p.x == expected.x && p.y == expected.y;
    });
}

bool inFront(HWND window) {
    return waitFor([window] { return GetForegroundWindow() == window; });
}

// Lets pending messages and input settle for a while.
void settle(DWORD ms) {
    MouseEventRecorder::pumpUntil([] { return false; }, ms);
}

HWND testWindow(const char* title, POINT centre) {
    wintest::registerClass("CvnTouchRoadWindow", RecordingWindowProc);
    return CreateWindowExA(0, "CvnTouchRoadWindow", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                           centre.x - 150, centre.y - 100, 300, 200, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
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
        runescapeMode = false;
        lastMoveWasPen = false;
        parkPlace = {screens[0].left + screens[0].width - 3,
                     screens[0].top + screens[0].height - 3};
        driver::cursorPosition();  // loads the display driver, which a first move would miss
        SetCursorPos(parkPlace.x, parkPlace.y);
        wintest::registerInputWindowClasses();
        rawInputListenerSetup();
        ASSERT_TRUE(waitFor(
            [] {
                return IsWindow(ghostWindow()) && Corvane::Instance()->mouseHookHandle != nullptr;
            },
            10000));
        presses = 0;
    }
    void TearDown() override {
        DestroyWindow(windowA);
        DestroyWindow(windowB);
    }

    // The user works in A with the mouse: a click there makes it the mouse's window.
    void clickWithTheMouseIn(HWND a) {
        driver::injectMouseMove(mousePlace.x, mousePlace.y);
        SetForegroundWindow(a);
        ASSERT_TRUE(inFront(a));
        driver::injectMouseButton(true);
        driver::injectMouseButton(false);
        ASSERT_TRUE(waitFor([a] { return foregroundWindows[0].load() == a; }));
        ASSERT_EQ(onScreen[0].load(), 0);
    }
    void touchDown(POINT at) {
        driver::injectMouseMove(at.x, at.y, driver::TOUCH_EXTRA_INFO);
        driver::injectMouseButton(true, driver::TOUCH_EXTRA_INFO);
    }
    void touchUp() { driver::injectMouseButton(false, driver::TOUCH_EXTRA_INFO); }

    POINT mousePlace{};
    POINT touchPlace{};
    POINT parkPlace{};
    HWND windowA = nullptr;
    HWND windowB = nullptr;
};

TEST_F(TouchRoad, TouchOnTheOtherMonitorReturnsPointerAndFocusOnRelease) {
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    clickWithTheMouseIn(windowA);
    touchDown(touchPlace);
    ASSERT_TRUE(waitFor([] { return IsWindowVisible(ghostWindow()) != FALSE; }));
    RECT ghost{};
    GetWindowRect(ghostWindow(), &ghost);
    EXPECT_EQ(ghost.left, mousePlace.x - hotspotX[0].load());
    EXPECT_EQ(ghost.top, mousePlace.y - hotspotY[0].load());
    EXPECT_EQ(lastPressWindow.load(), windowB);  // the touch acts where it touched
    touchUp();
    EXPECT_TRUE(cursorAt(mousePlace));
    EXPECT_TRUE(inFront(windowA));
    EXPECT_TRUE(IsWindowVisible(ghostWindow()));  // the ghost stays until the mouse moves
    driver::injectMouseMove(mousePlace.x + 5, mousePlace.y);
    EXPECT_TRUE(waitFor([] { return IsWindowVisible(ghostWindow()) == FALSE; }));
}

TEST_F(TouchRoad, WithoutTheInstantOptionFocusReturnsAtTheNextMouseMove) {
    keyFocusOnPenUp = false;
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    clickWithTheMouseIn(windowA);
    touchDown(touchPlace);
    touchUp();
    EXPECT_TRUE(cursorAt(mousePlace));
    EXPECT_TRUE(inFront(windowB));  // the touch took the focus, and keeps it for now
    settle(300);
    EXPECT_EQ(GetForegroundWindow(), windowB);
    driver::injectMouseMove(mousePlace.x + 5, mousePlace.y);
    EXPECT_TRUE(inFront(windowA));
}

TEST_F(TouchRoad, TouchOnTheMousesOwnMonitorLeavesFocusAlone) {
    const POINT sameMonitor{mousePlace.x + 500, mousePlace.y};
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", sameMonitor);
    clickWithTheMouseIn(windowA);
    touchDown(sameMonitor);
    touchUp();
    EXPECT_TRUE(cursorAt(mousePlace));
    EXPECT_TRUE(inFront(windowB));
    // The touched window becomes the mouse's window instead.
    EXPECT_TRUE(waitFor([this] { return foregroundWindows[0].load() == windowB; }));
    settle(300);
    EXPECT_EQ(GetForegroundWindow(), windowB);
}

TEST_F(TouchRoad, TouchDelayModeClicksAfterTheDelay) {
    runescapeMode = true;
    runescapeModeDelayMs = 400;
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    clickWithTheMouseIn(windowA);
    presses = 0;
    const ULONGLONG touched = GetTickCount64();
    touchDown(touchPlace);
    touchUp();
    ASSERT_TRUE(waitFor([] { return presses.load() > 0; }));
    EXPECT_EQ(lastPressWindow.load(), windowB);
    EXPECT_GE(lastPressTick.load() - touched, 380u);
    EXPECT_LE(lastPressTick.load() - touched, 1500u);
    EXPECT_EQ(lastPressExtraInfo.load(), static_cast<ULONG_PTR>(0x12349));
    settle(600);
    EXPECT_EQ(presses.load(), 1);
    EXPECT_TRUE(cursorAt(mousePlace));  // the delayed click's release restores the pointer
}

}  // namespace
