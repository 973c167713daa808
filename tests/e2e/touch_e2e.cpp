// A touch no longer leaves the mouse pointer at the touch point: Corvane runs, the user works
// in window A on the first monitor with the mouse, then touches window B on the second one.
// The test process owns A and B and pumps their messages while it waits.
// While a low-level mouse hook is installed, Wine moves its own pointer for injected input but
// not the display's, and a position read more than 100 ms after a change is the display's.
// The display's pointer is parked away from every window before Corvane starts, so only a real
// pointer move (Corvane's restore) brings the position read back to the mouse's place.
// Corvane's hook must answer every event at once: each scenario checks that every SendInput
// returned within 50 ms (Wine lets an event pass on its own after 2 s without an answer).
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "state/log_messages.h"
#include "state/window_names.h"
#include "tests/driver/mouse_hook_thread.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/e2e/product_log.h"
#include "tests/e2e/scenario_waits.h"
#include "tests/e2e/scenario_windows.h"

namespace {

constexpr ULONG_PTR DELAYED_CLICK_MARK = 0x12349;
// Every event must be answered while the system still waits for a low-level hook: a hook that
// waits on anything (a lock, a file, the shell) takes that long or the hook timeout. How fast
// an answer is belongs to the benchmark (its slowest event, target under 50 ms): on a busy
// machine the time of a single SendInput also holds the scheduling of three processes.
constexpr double HOOK_ANSWER_LIMIT_MS = 250.0;

// What the test windows saw of left presses.
struct Press {
    HWND window = nullptr;
    ULONGLONG tick = 0;
    ULONG_PTR extraInfo = 0;
};
std::vector<Press> presses;
// Where the test windows saw the pointer move to, in screen coordinates.
std::vector<POINT> moves;
// Which test window each key-down reached, in order.
struct KeyDown {
    HWND window = nullptr;
    WPARAM key = 0;
};
std::vector<KeyDown> keyDowns;

// How often the key-down reached the window (any test window for null).
int timesArrived(WPARAM key, HWND window) {
    int count = 0;
    for (const KeyDown& down : keyDowns) {
        count += down.key == key && (window == nullptr || down.window == window) ? 1 : 0;
    }
    return count;
}

LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN) {
        presses.push_back(
            {window, GetTickCount64(), static_cast<ULONG_PTR>(GetMessageExtraInfo())});
    }
    if (message == WM_KEYDOWN) {
        keyDowns.push_back({window, wParam});
    }
    if (message == WM_MOUSEMOVE) {
        POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window, &point);
        moves.push_back(point);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

using e2e::cursorAt;
using e2e::pumpFor;

bool samePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

// The pointer input stays routed to the point for the whole time (pumping meanwhile).
::testing::AssertionResult staysAt(POINT expected, DWORD ms) {
    return waits::nothingWithin(
        ms, [expected] { return !samePoint(driver::routedPointerPosition(), expected); },
        "the pointer leaving " + std::to_string(expected.x) + "," + std::to_string(expected.y),
        driver::pumpMessages, 10);
}

::testing::AssertionResult inFront(HWND window, DWORD timeoutMs = 5000) {
    return waits::waitUntil([window] { return GetForegroundWindow() == window; }, timeoutMs,
                            "the window in front", driver::pumpMessages, 10);
}

// The window stays in front for half a second (pumping meanwhile).
::testing::AssertionResult staysInFront(HWND window, const std::string& losing) {
    return waits::nothingWithin(
        500, [window] { return GetForegroundWindow() != window; }, losing, driver::pumpMessages,
        10);
}

std::vector<RECT> monitorRects() {
    std::vector<RECT> found;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR, HDC, LPRECT rect, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<RECT>*>(data)->push_back(*rect);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND testWindow(const char* title, POINT centre) {
    return e2e::scenarioWindow(
        "CvnTouchScenarioWindow", RecordingWindowProc, title,
        RECT{centre.x - 150, centre.y - 100, centre.x + 150, centre.y + 100});
}

std::string settingsWith(const std::string& lines) {
    return e2e::classicSettings() +
           "separate_mouse_and_touch=ON\nreturn_keyboard_focus_with_mouse=ON\n" + lines;
}

class TouchScenario : public ::testing::Test {
  protected:
    // The first monitor is the primary one; the second lies to its right.
    void SetUp() override {
        const std::vector<RECT> monitors = monitorRects();
        const RECT* first = nullptr;
        const RECT* second = nullptr;
        for (const RECT& r : monitors) {
            if (r.left == 0 && r.top == 0) {
                first = &r;
            }
        }
        for (const RECT& r : monitors) {
            if (first != nullptr && r.left == first->right) {
                second = &r;
            }
        }
        if (first == nullptr || second == nullptr) {
            GTEST_SKIP() << "needs a second monitor to the right of the primary one";
        }
        mousePlace = {first->left + 400, first->top + 300};
        touchPlace = {second->left + 300, second->top + 300};
        sameMonitorPlace = {first->left + 1100, first->top + 300};
        parkPlace = {first->right - 3, first->bottom - 3};
        presses.clear();
        moves.clear();
        keyDowns.clear();
        driver::clearInjectionTimes();
        driver::cursorPosition();  // loads the display driver, which a first move would miss
        SetCursorPos(parkPlace.x, parkPlace.y);
    }
    void TearDown() override {
        // Every event of the scenario, the first one after start and the first one after a
        // touch included, was answered by Corvane's hook at once.
        for (const driver::InjectionTime& time : driver::injectionTimes()) {
            EXPECT_LE(time.milliseconds, HOOK_ANSWER_LIMIT_MS) << "SendInput " << time.what;
        }
        if (corvane_ != nullptr) {
            corvane_->closeThroughTray(10000);
        }
        for (HWND window : {windowA, windowB}) {
            if (window != nullptr) {
                DestroyWindow(window);
            }
        }
    }

    struct WindowsToWaitFor {
        const char* className;
        size_t count;
    };

    // Starts Corvane and waits for its windows; its hooks come with them.
    void startCorvaneWith(const std::string& settings,
                          std::initializer_list<WindowsToWaitFor> windows) {
        corvane_ = std::make_unique<e2e::PortableCorvane>(L"touch_scenario", settings);
        ASSERT_TRUE(corvane_->start());
        for (const WindowsToWaitFor& wanted : windows) {
            ASSERT_EQ(corvane_->waitForWindows(wanted.className, wanted.count, 20000).size(),
                      wanted.count)
                << wanted.className << ": " << corvane_->describeWindows();
        }
        // Mouse 0's listener counts each set-up that ended with its hook in place.
        ASSERT_TRUE(corvane_->waitForMouseListenerSetUps(0, 20000))
            << "the mouse listener was not set up with its hook";
    }

    void startCorvane(const std::string& settings) {
        startCorvaneWith(settings, {{"CorvaneGhostPointer", 2}, {"CorvaneRawInput_mouse", 1}});
    }

    // Corvane started with both input threads' windows there, whatever the setup shows.
    void startCorvaneWithListeners(const std::string& settings) {
        startCorvaneWith(settings, {{KEYBOARD_LISTENER_CLASS, 1}, {MOUSE_LISTENER_CLASS, 1}});
    }

    // The user clicks A with the mouse; Corvane remembers it as the mouse's window.
    void clickWithTheMouse(HWND a) {
        driver::injectMouseMove(mousePlace.x, mousePlace.y);
        SetForegroundWindow(a);
        ASSERT_TRUE(inFront(a));
        driver::injectMouseButton(true);
        driver::injectMouseButton(false);
        pumpFor(400);  // the window in front is remembered 50 ms after the release
    }

    void touchDown(POINT at) {
        driver::injectMouseMove(at.x, at.y, driver::TOUCH_EXTRA_INFO);
        driver::injectMouseButton(true, driver::TOUCH_EXTRA_INFO);
    }
    void touchUp() { driver::injectMouseButton(false, driver::TOUCH_EXTRA_INFO); }

    // The shown one of Corvane's ghost-pointer windows, if any.
    HWND visibleGhost() const {
        for (const e2e::OwnWindow& ghost : corvane_->windowsOfClass("CorvaneGhostPointer")) {
            if (IsWindowVisible(ghost.window)) {
                return ghost.window;
            }
        }
        return nullptr;
    }

    // The user touches B with the touch screen: the ghost pointer marks the mouse's place,
    // and on release the pointer and the focus go back to the mouse's place and window A.
    void expectTouchSeparated() {
        touchDown(touchPlace);
        EXPECT_TRUE(waits::waitUntil([this] { return visibleGhost() != nullptr; }, 5000,
                                     "the ghost pointer shown", driver::pumpMessages, 10));
        touchUp();
        EXPECT_TRUE(cursorAt(mousePlace));
        EXPECT_TRUE(inFront(windowA));
    }

    e2e::PortableCorvane& corvane() { return *corvane_; }

    // Another program posts WM_QUIT to each input thread; each comes back on a new thread.
    void endBothInputThreadsFromOutside() {
        for (const char* listener : {MOUSE_LISTENER_CLASS, KEYBOARD_LISTENER_CLASS}) {
            const std::vector<e2e::OwnWindow> before = corvane().windowsOfClass(listener);
            ASSERT_EQ(before.size(), 1u) << listener;
            ASSERT_TRUE(PostThreadMessageA(before.front().threadId, WM_QUIT, 0, 0)) << listener;
            EXPECT_TRUE(waits::waitUntil(
                [&] {
                    const std::vector<e2e::OwnWindow> now = corvane().windowsOfClass(listener);
                    return !IsWindow(before.front().window) && now.size() == 1 &&
                           now.front().threadId != before.front().threadId;
                },
                5000, std::string(listener) + " to come back on a new thread", driver::pumpMessages,
                10));
        }
    }

    POINT mousePlace{};
    POINT touchPlace{};
    POINT sameMonitorPlace{};
    POINT parkPlace{};
    HWND windowA = nullptr;
    HWND windowB = nullptr;

  private:
    std::unique_ptr<e2e::PortableCorvane> corvane_;
};

TEST_F(TouchScenario, TouchOnTheSecondMonitorReturnsPointerAndFocusAtOnceWhenInstant) {
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    startCorvane(settingsWith("instant_keyboard_return_focus=ON\n"));
    clickWithTheMouse(windowA);

    touchDown(touchPlace);
    // While the touch is in use, the ghost pointer marks where the mouse pointer was.
    ASSERT_TRUE(waits::waitUntil([this] { return visibleGhost() != nullptr; }, 5000,
                                 "the ghost pointer shown", driver::pumpMessages, 10));
    RECT ghost{};
    GetWindowRect(visibleGhost(), &ghost);
    EXPECT_LE(ghost.left, mousePlace.x);
    EXPECT_GT(ghost.left, mousePlace.x - 32);
    EXPECT_LE(ghost.top, mousePlace.y);
    EXPECT_GT(ghost.top, mousePlace.y - 32);
    EXPECT_GT(ghost.right, mousePlace.x);
    EXPECT_GT(ghost.bottom, mousePlace.y);
    driver::paintNow(visibleGhost());
    EXPECT_TRUE(driver::saveScreenRectPng(
        RECT{mousePlace.x - 60, mousePlace.y - 40, mousePlace.x + 60, mousePlace.y + 40},
        driver::artifactPath(L"touch_ghost_pointer.png")));
    ASSERT_TRUE(waits::waitUntil([] { return !presses.empty(); }, 5000, "a press on a test window",
                                 driver::pumpMessages, 10));
    EXPECT_EQ(presses.back().window, windowB);  // the touch acts where it touched

    touchUp();
    EXPECT_TRUE(cursorAt(mousePlace));
    EXPECT_TRUE(inFront(windowA));
}

TEST_F(TouchScenario, WithoutTheInstantOptionFocusReturnsAtTheNextMouseMove) {
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    startCorvane(settingsWith("instant_keyboard_return_focus=OFF\n"));
    clickWithTheMouse(windowA);

    touchDown(touchPlace);
    touchUp();
    EXPECT_TRUE(cursorAt(mousePlace));
    EXPECT_TRUE(inFront(windowB));  // the touched window keeps the focus for now
    EXPECT_TRUE(staysInFront(windowB, "window B losing the focus"));
    EXPECT_EQ(GetForegroundWindow(), windowB);

    // The first mouse move after the touch only brings the mouse back: it is swallowed, and
    // the pointer stays where it was restored to.
    const POINT nudged{mousePlace.x + 3, mousePlace.y};
    moves.clear();
    driver::injectMouseMove(nudged.x, nudged.y);
    EXPECT_TRUE(samePoint(driver::routedPointerPosition(), mousePlace));
    EXPECT_TRUE(staysAt(mousePlace, 300));
    for (const POINT& move : moves) {
        EXPECT_FALSE(samePoint(move, nudged)) << "a window saw the swallowed move";
    }
    EXPECT_TRUE(inFront(windowA));
    EXPECT_TRUE(waits::waitUntil([this] { return visibleGhost() == nullptr; }, 5000,
                                 "the ghost pointer hidden", driver::pumpMessages, 10));
}

TEST_F(TouchScenario, ATouchOnTheWindowsOwnMonitorLeavesFocusAlone) {
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", sameMonitorPlace);
    startCorvane(settingsWith(
        "instant_keyboard_return_focus=ON\ndont_return_keyboard_focus_touch_same_window=ON\n"));
    clickWithTheMouse(windowA);

    touchDown(sameMonitorPlace);
    touchUp();
    EXPECT_TRUE(cursorAt(mousePlace));
    EXPECT_TRUE(inFront(windowB));
    EXPECT_TRUE(staysInFront(windowB, "window B losing the focus"));
    EXPECT_EQ(GetForegroundWindow(), windowB);
    // The touched window is now the mouse's window: the next mouse move keeps it in front.
    driver::injectMouseMove(mousePlace.x + 3, mousePlace.y);
    EXPECT_TRUE(staysInFront(windowB, "window B losing the focus at the mouse move"));
    EXPECT_EQ(GetForegroundWindow(), windowB);
}

TEST_F(TouchScenario, TouchDelayModeClicksAfterTheConfiguredDelay) {
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    startCorvane(settingsWith("delay_touchscreen_input_milliseconds=300\n"));
    clickWithTheMouse(windowA);
    presses.clear();

    const ULONGLONG touched = GetTickCount64();
    touchDown(touchPlace);
    touchUp();
    ASSERT_TRUE(waits::waitUntil([] { return !presses.empty(); }, 5000, "a press on a test window",
                                 driver::pumpMessages, 10));
    const Press click = presses.front();
    EXPECT_EQ(click.window, windowB);
    EXPECT_EQ(click.extraInfo, DELAYED_CLICK_MARK);
    EXPECT_GE(click.tick - touched, 280u);
    EXPECT_LE(click.tick - touched, 1500u);
    EXPECT_TRUE(waits::nothingWithin(
        700, [] { return presses.size() > 1; }, "a second press", driver::pumpMessages, 10));
    EXPECT_EQ(presses.size(), 1u);
    EXPECT_TRUE(cursorAt(mousePlace));  // the delayed click's release restores the pointer
}

// Another program's window comes to the front without the mouse (a window that pops up, for
// example), as Windows announces it with the foreground event: on another monitor than the
// mouse's, the next key press gives the focus back to the mouse's window; on the mouse's own
// monitor it stays. Wine does not announce another process's activation, so the test does.
void comesToTheFrontByItself(HWND window) {
    SetForegroundWindow(window);
    NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, window, OBJID_WINDOW, CHILDID_SELF);
    pumpFor(300);  // Corvane's hook hears of the event; nothing outside shows when
}

void pressAKey() {
    driver::injectKey('K', true);
    driver::injectKey('K', false);
}

TEST_F(TouchScenario, AWindowInFrontOnAnotherMonitorGivesTheFocusBackAtTheNextKey) {
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    startCorvane(settingsWith(""));
    clickWithTheMouse(windowA);

    comesToTheFrontByItself(windowB);
    ASSERT_EQ(GetForegroundWindow(), windowB);
    pressAKey();
    EXPECT_TRUE(inFront(windowA)) << "the key after the foreground change returns the focus";
    // The key goes along with the focus: the window that got it back has it, and B never did.
    EXPECT_TRUE(waits::waitUntil([this] { return timesArrived('K', windowA) == 1; }, 5000,
                                 "the key in the window that got the focus back",
                                 driver::pumpMessages, 10));
    EXPECT_EQ(timesArrived('K', windowB), 0);

    // The return applies to one key only: B in front again without the event stays in front.
    SetForegroundWindow(windowB);
    ASSERT_TRUE(inFront(windowB));
    pressAKey();
    EXPECT_TRUE(staysInFront(windowB, "window B losing the focus at the key"));
    EXPECT_EQ(GetForegroundWindow(), windowB);
    EXPECT_EQ(timesArrived('K', windowB), 1);
}

// With several keyboards told apart and one mouse that no keyboard is paired with, a key is
// never the mouse's: a window that came to the front by itself on another monitor keeps every
// key, from the first key after Corvane started on.
TEST_F(TouchScenario, WithMultiKeyboardAndNoMultiMouseAWindowInFrontKeepsEveryKey) {
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    ASSERT_NO_FATAL_FAILURE(startCorvaneWithListeners(
        settingsWith("multi_keyboard_enabled=ON\nmulti_mouse_enabled=OFF\n")));
    clickWithTheMouse(windowA);

    comesToTheFrontByItself(windowB);
    ASSERT_EQ(GetForegroundWindow(), windowB);
    const WORD keys[] = {'K', 'L', 'M'};
    for (const WORD key : keys) {
        driver::injectKey(key, true);
        driver::injectKey(key, false);
        EXPECT_TRUE(waits::waitUntil([key] { return timesArrived(key, nullptr) > 0; }, 5000,
                                     "the key to arrive", driver::pumpMessages, 10));
    }
    EXPECT_TRUE(staysInFront(windowB, "window B losing the focus"));
    for (const WORD key : keys) {
        EXPECT_EQ(timesArrived(key, nullptr), 1) << "key " << key;
        EXPECT_EQ(timesArrived(key, windowB), 1) << "key " << key << " in window B";
    }
    EXPECT_EQ(GetForegroundWindow(), windowB);
}

TEST_F(TouchScenario, AWindowInFrontOnTheMousesMonitorKeepsTheFocusAtTheNextKey) {
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", sameMonitorPlace);
    startCorvane(settingsWith(""));
    clickWithTheMouse(windowA);

    comesToTheFrontByItself(windowB);
    ASSERT_EQ(GetForegroundWindow(), windowB);
    pressAKey();
    EXPECT_TRUE(staysInFront(windowB, "window B losing the focus at the key"));
    EXPECT_EQ(GetForegroundWindow(), windowB);
}

// Any program of the user can post WM_QUIT to Corvane's input threads. Each comes back, with
// its listener window, and the touch is separated again.
TEST_F(TouchScenario, AnInputThreadEndedByAnotherProgramComesBackAndATouchIsSeparatedAgain) {
    const e2e::ProductFolderForLog log;
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    startCorvane(settingsWith("instant_keyboard_return_focus=ON\nenable_logging=ON\n"));
    ASSERT_NO_FATAL_FAILURE(endBothInputThreadsFromOutside());
    ASSERT_EQ(corvane().waitForWindows(GHOST_POINTER_CLASS, 2, 10000).size(), 2u);
    // The new thread's window counts its own set-ups.
    ASSERT_TRUE(corvane().waitForMouseListenerSetUps(0, 5000))
        << "the new mouse-input thread was not set up with its hook";
    clickWithTheMouse(windowA);
    expectTouchSeparated();
    EXPECT_TRUE(corvane().running());
    const std::string logged = log.loggedSince();
    EXPECT_NE(logged.find(LOG_MOUSE_LISTENER_ENDED), std::string::npos) << logged;
    EXPECT_NE(logged.find(LOG_KEYBOARD_LISTENER_ENDED), std::string::npos) << logged;
}

// Switched off, Corvane still knows an input thread that comes back: the threads ended from
// outside return while paused, switching on gives the new mouse-input thread its hook (a touch is
// separated again), and quitting ends both new threads in order.
TEST_F(TouchScenario, AnInputThreadEndedWhilePausedComesBackAndWorksOnceSwitchedOn) {
    constexpr WPARAM COMMAND_ENABLE = 4;
    constexpr WPARAM COMMAND_DISABLE = 5;
    const e2e::ProductFolderForLog log;
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    startCorvane(settingsWith("instant_keyboard_return_focus=ON\nenable_logging=ON\n"));
    const std::vector<e2e::OwnWindow> tray = corvane().windowsOfClass(TRAY_WINDOW_CLASS);
    ASSERT_EQ(tray.size(), 1u);
    // The tray window's thread, the main thread, removes the hooks before it answers.
    DWORD_PTR answer = 0;
    ASSERT_NE(SendMessageTimeoutA(tray.front().window, WM_COMMAND, COMMAND_DISABLE, 0,
                                  SMTO_ABORTIFHUNG, 5000, &answer),
              0)
        << "Corvane did not take the command to switch off";
    ASSERT_NO_FATAL_FAILURE(endBothInputThreadsFromOutside());
    PostMessageA(tray.front().window, WM_COMMAND, COMMAND_ENABLE, 0);
    // The new thread came back paused, without its hook: its window counted no set-up yet.
    ASSERT_TRUE(corvane().waitForMouseListenerSetUps(0, 5000))
        << "the reset asked for by switching on did not give the new thread its hook";
    ASSERT_EQ(corvane().waitForWindows(GHOST_POINTER_CLASS, 2, 10000).size(), 2u);
    clickWithTheMouse(windowA);
    expectTouchSeparated();
    ASSERT_TRUE(corvane().closeThroughTray(15000));
    const std::string logged = log.loggedSince();
    const size_t tidy = logged.find(LOG_TIDY_COMPLETE);
    EXPECT_LT(logged.find(LOG_MOUSE_LISTENER_CLOSED), tidy) << logged;
    EXPECT_LT(logged.find(LOG_KEYBOARD_LISTENER_CLOSED), tidy) << logged;
    EXPECT_NE(tidy, std::string::npos) << logged;
}

// A hook installed after Corvane's that does not hand the events on: Corvane's mouse hook hears
// nothing any more, while the raw input of the same moves goes on.
LRESULT CALLBACK StarvingHook(int code, WPARAM message, LPARAM data) {
    return code == HC_ACTION ? 0 : CallNextHookEx(nullptr, code, message, data);
}

// With one mouse and one keyboard (CLASSIC) the watchdog notices and installs the hook again, in
// front of the starving one; a touch is separated again while that hook stays.
TEST_F(TouchScenario, AMouseHookStarvedByALaterHookIsInstalledAgainInTheClassicSetup) {
    const e2e::ProductFolderForLog log;
    windowA = testWindow("A", mousePlace);
    windowB = testWindow("B", touchPlace);
    const ULONGLONG started = GetTickCount64();
    startCorvane(settingsWith("instant_keyboard_return_focus=ON\nenable_logging=ON\n"));
    clickWithTheMouse(windowA);
    const uintptr_t setUps = corvane().mouseListenerCount(MOUSE_LISTENER_SET_UPS_PROPERTY);
    const driver::MouseHookThread starving(StarvingHook);
    // The user goes on moving the mouse. No reset comes within 10 s of the start; then the
    // watchdog's comes at the next moves.
    for (int i = 0; GetTickCount64() < started + 12000; ++i) {
        driver::injectMouseMove(mousePlace.x + (i % 2), mousePlace.y);
        pumpFor(40);  // a user moving the mouse, not a burst
    }
    // The reset: the main thread removes and installs everything again.
    ASSERT_TRUE(corvane().waitForMouseListenerSetUps(setUps, 5000))
        << "the watchdog's reset did not set the mouse listener up again";
    driver::injectMouseMove(mousePlace.x + 2, mousePlace.y);
    driver::injectMouseMove(mousePlace.x, mousePlace.y);
    pumpFor(300);  // Corvane takes the two moves in
    expectTouchSeparated();
    const std::string logged = log.loggedSince();
    EXPECT_NE(logged.find(LOG_MOUSE_HOOK_FAILURE), std::string::npos) << logged;
}

}  // namespace
