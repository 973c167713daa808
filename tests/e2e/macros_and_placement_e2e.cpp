// The keyboard macros and window placement on the dummy-driver X server with three monitors:
// the primary 1920x1080 at 0,0, 1280x1024 to its right and 1024x768 to its left. The test
// process owns the test windows and pumps their messages while it waits.
// Wine raises only the creation WinEvent for another process's windows by itself; after a real
// minimise, restore or move of its own window the test raises the matching event with
// NotifyWinEvent, so Corvane's handlers run on the real window state.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "state/log_messages.h"
#include "state/window_names.h"
#include "tests/e2e/display_pointer_reports.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/e2e/product_log.h"
#include "tests/e2e/scenario_waits.h"
#include "tests/e2e/scenario_windows.h"
#include "ui/config_controls.h"

namespace {

constexpr RECT PRIMARY{0, 0, 1920, 1080};
constexpr RECT RIGHT{1920, 0, 3200, 1024};
constexpr RECT LEFT{-1024, 0, 0, 768};
// A mouse's default point on a screen: the centre, 21 right and 5 down.
constexpr POINT RIGHT_DEFAULT{1920 + 640 + 21, 512 + 5};
constexpr POINT LEFT_DEFAULT{-1024 + 512 + 21, 384 + 5};
constexpr POINT ON_PRIMARY{500, 400};
constexpr POINT ON_RIGHT{2300, 400};
constexpr POINT ON_LEFT{-600, 400};

// Key messages the test windows received, and the characters.
struct KeySeen {
    UINT message = 0;
    WPARAM key = 0;
};
std::vector<KeySeen> keysSeen;

LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR ||
        message == WM_SYSCHAR) {
        keysSeen.push_back({message, wParam});
    }
    if (message == WM_SYSCHAR || message == WM_SYSKEYDOWN) {
        return 0;  // no system menu for Alt combinations
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool sawKey(WPARAM key) {
    for (const KeySeen& seen : keysSeen) {
        const bool keyDown = seen.message == WM_KEYDOWN || seen.message == WM_SYSKEYDOWN;
        if ((keyDown && seen.key == key) ||
            (!keyDown && (seen.key == key || seen.key == (key | 0x20)))) {
            return true;
        }
    }
    return false;
}

std::string keysSeenText() {
    std::string text;
    for (const KeySeen& seen : keysSeen) {
        text += std::to_string(seen.message) + ":" + std::to_string(seen.key) + " ";
    }
    return text;
}

using e2e::cursorAt;
using e2e::pumpFor;

bool inside(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

RECT windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

::testing::AssertionResult hasRect(HWND window, const RECT& expected,
                                   const std::string& what = "the window at its new place") {
    return waits::waitUntil(
        [window, expected] {
            const RECT now = windowRect(window);
            return EqualRect(&expected, &now) != 0;
        },
        5000, what, driver::pumpMessages, 10);
}

::testing::AssertionResult iconic(HWND window, bool minimised) {
    return waits::waitUntil(
        [window, minimised] { return (IsIconic(window) != FALSE) == minimised; }, 5000,
        minimised ? "the window minimised" : "the window restored", driver::pumpMessages, 10);
}

HWND testWindow(const char* title, const RECT& at) {
    return e2e::scenarioWindow("CvnMacroScenarioWindow", RecordingWindowProc, title, at);
}

// The display device id of the monitor with this rectangle.
std::string monitorIdAt(const RECT& rect) {
    struct Search {
        RECT rect;
        std::string id;
    } search{rect, {}};
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR monitor, HDC, LPRECT r, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (!EqualRect(r, &s->rect)) {
                return TRUE;
            }
            MONITORINFOEXA info{};
            info.cbSize = sizeof(info);
            GetMonitorInfoA(monitor, &info);
            DISPLAY_DEVICEA device{};
            device.cb = sizeof(device);
            for (DWORD i = 0; EnumDisplayDevicesA(info.szDevice, i, &device, 0); ++i) {
                if (device.DeviceID[0] != '\0') {
                    s->id = device.DeviceID;
                    break;
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.id;
}

// The monitor order of CONFIG.ini: each line "monitor: <id> #<n>" or "#X".
std::string monitorOrder(const std::vector<std::pair<RECT, std::string>>& places) {
    std::string section = "*** Monitor Info ***\n";
    for (const auto& [rect, place] : places) {
        section += "monitor: " + monitorIdAt(rect) + " #" + place + "\n";
    }
    return section + "*** End Monitor Info ***\n";
}

void raiseEvent(DWORD event, HWND window) {
    NotifyWinEvent(event, window, OBJID_WINDOW, CHILDID_SELF);
}

class MacroScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!driver::waitForMonitorRect(RIGHT, 5000) || !driver::waitForMonitorRect(LEFT, 0)) {
            GTEST_SKIP() << "needs the three-monitor layout of scripts/xserver-dummy.sh";
        }
        keysSeen.clear();
        driver::cursorPosition();  // loads the display driver, which a first move would miss
        SetCursorPos(ON_PRIMARY.x, ON_PRIMARY.y);
    }
    void TearDown() override {
        if (corvane_ != nullptr) {
            corvane_->closeThroughTray(10000);
        }
        for (HWND window : windows_) {
            DestroyWindow(window);
        }
    }

    void startCorvane(const std::string& extraSettings) {
        corvane_ = std::make_unique<e2e::PortableCorvane>(
            L"macros_placement", e2e::classicSettings() + "enable_logging=ON\n" + extraSettings);
        ASSERT_TRUE(corvane_->start());
        ASSERT_TRUE(corvane_->waitForMouseListenerSetUps(0, 20000))
            << "the mouse listener was not set up";
        // The main thread installs the keyboard hook and the window events' hooks after it has
        // started the input threads, and logs that it is done starting once they are in place:
        // a key or a window event before that would go unheard.
        ASSERT_TRUE(waits::waitUntil(
            [this] {
                return log_.loggedSince().find(LOG_INITIALISATION_COMPLETE) != std::string::npos;
            },
            20000, "Corvane's log line saying it is done starting", driver::pumpMessages, 20));
        // Several mice are on by default: the mouse's first movement registers it and puts it on
        // the default screen. It is made here, so that a scenario's moves are not undone by it.
        driver::injectMouseMove(ON_PRIMARY.x + 5, ON_PRIMARY.y);
        ASSERT_TRUE(corvane_->waitForMiceRegistered(1, 5000)) << "the mouse was not registered";
    }

    HWND focusedWindow(const char* title, const RECT& at) {
        HWND window = own(testWindow(title, at));
        SetForegroundWindow(window);
        EXPECT_TRUE(waits::waitUntil([window] { return GetForegroundWindow() == window; }, 5000,
                                     "the window in front", driver::pumpMessages, 10));
        return window;
    }
    HWND own(HWND window) {
        windows_.push_back(window);
        return window;
    }
    e2e::PortableCorvane& corvane() { return *corvane_; }

    // Keys reach the window in the order they were typed: once a key typed after the macro has
    // arrived, a Q that got through would have arrived before it.
    ::testing::AssertionResult qNeverSeen() {
        driver::injectKey(VK_F8, true);
        driver::injectKey(VK_F8, false);
        if (!waits::pollUntil([] { return sawKey(VK_F8); }, 5000, driver::pumpMessages, 10)) {
            return ::testing::AssertionFailure()
                   << "the key typed after the macro never arrived: " << keysSeenText();
        }
        if (sawKey('Q')) {
            return ::testing::AssertionFailure() << "the window saw Q: " << keysSeenText();
        }
        return ::testing::AssertionSuccess();
    }

    // The mouse goes through the given points; leaving a screen resets the mouse's remembered
    // point there to the screen's default. Corvane's hook takes each move in before the
    // injection returns; Corvane shows the mouse's monitor once it has. Injected moves leave
    // the display's pointer behind while a mouse hook runs, and Wine reports a pointer event
    // from there when a window appears; the display's pointer is taken along as a real mouse
    // would.
    void moveTheMouse(const std::vector<POINT>& points) {
        for (const POINT& p : points) {
            ASSERT_TRUE(e2e::moveMouseOntoMonitorAt(corvane(), p, 5000));
            ASSERT_TRUE(e2e::warpThePointerTo(p, 5000));
        }
    }

  private:
    const e2e::ProductFolderForLog log_;
    std::unique_ptr<e2e::PortableCorvane> corvane_;
    std::vector<HWND> windows_;
};

TEST_F(MacroScenario, AltQPutsThePointerOnTheNextMonitorAndTheWindowNeverSeesQ) {
    startCorvane(monitorOrder({{PRIMARY, "1"}, {RIGHT, "2"}, {LEFT, "3"}}));
    focusedWindow("Typing here", RECT{200, 200, 700, 500});
    ASSERT_NO_FATAL_FAILURE(moveTheMouse({ON_RIGHT, ON_PRIMARY}));
    keysSeen.clear();

    driver::injectKeyCombination({VK_MENU, 'Q'});
    EXPECT_TRUE(cursorAt(RIGHT_DEFAULT));
    EXPECT_TRUE(qNeverSeen());
    EXPECT_TRUE(sawKey(VK_MENU)) << keysSeenText();  // Alt itself reaches the window
}

TEST_F(MacroScenario, AltQSkipsTheMonitorMarkedExcluded) {
    startCorvane(monitorOrder({{PRIMARY, "1"}, {RIGHT, "X"}, {LEFT, "2"}}));
    focusedWindow("Typing here", RECT{200, 200, 700, 500});
    ASSERT_NO_FATAL_FAILURE(moveTheMouse({ON_LEFT, ON_PRIMARY}));

    driver::injectKeyCombination({VK_MENU, 'Q'});
    EXPECT_TRUE(cursorAt(LEFT_DEFAULT));
    EXPECT_TRUE(qNeverSeen());
}

class PauseScenario : public MacroScenario {
  protected:
    void touchAt(POINT at) {
        driver::injectMouseMove(at.x, at.y, driver::TOUCH_EXTRA_INFO);
        driver::injectMouseButton(true, driver::TOUCH_EXTRA_INFO);
        driver::injectMouseButton(false, driver::TOUCH_EXTRA_INFO);
    }
    // The on/off macro, and the notification the switch shows once it has paused or resumed (the
    // pause is taken in inside the keyboard hook, before the popup is asked for); the popup.
    HWND switchWithTheMacro(HWND earlierPopup = nullptr) {
        driver::injectKeyCombination({VK_MENU, VK_SHIFT, 'T'});
        HWND popup = nullptr;
        EXPECT_TRUE(waits::waitUntil(
            [&] {
                popup = FindWindowA(NOTIFICATION_CLASS, nullptr);
                return popup != nullptr && popup != earlierPopup && IsWindowVisible(popup);
            },
            5000, "Corvane's notification shown", driver::pumpMessages, 10));
        return popup;
    }
    // Whether the pointer stays where the touch left it (separation would bring it back).
    bool pointerStaysAt(POINT at) {
        // Separation would bring it back within this time. The display's pointer follows an
        // injected move only after a while, so only the end counts.
        pumpFor(1000);
        const POINT p = driver::cursorPosition();
        return p.x == at.x && p.y == at.y;
    }
};

// The on/off macro is taken inside the keyboard hook, which leaves the popup to the main loop:
// it still comes, near the top right corner of the mouse's monitor, without taking the focus,
// and goes after about a second.
TEST_F(PauseScenario, AltShiftTShowsTheSwitchedOffNotificationWithoutTakingTheFocus) {
    startCorvane("separate_mouse_and_touch=ON\n");
    HWND typing = focusedWindow("Typing here", RECT{200, 200, 700, 500});
    ASSERT_NO_FATAL_FAILURE(moveTheMouse({ON_RIGHT, ON_PRIMARY}));

    HWND popup = switchWithTheMacro();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(waits::nothingWithin(
        200, [typing] { return GetForegroundWindow() != typing; },
        "the notification taking the focus", driver::pumpMessages, 10));
    const RECT at = windowRect(popup);
    EXPECT_EQ(at.left, PRIMARY.right - 300);
    EXPECT_EQ(at.top, PRIMARY.top + 50);
    EXPECT_EQ(GetForegroundWindow(), typing);
    driver::paintNow(popup);
    driver::saveScreenRectPng(RECT{PRIMARY.right - 420, 0, PRIMARY.right, 160},
                              driver::artifactPath(L"notification_after_on_off_macro.png"));
    EXPECT_TRUE(driver::waitForNoWindow(NOTIFICATION_CLASS, 3000));
}

TEST_F(PauseScenario, AltShiftTPausesTouchSeparationAndTheKeyHookStaysForTheMacro) {
    startCorvane("separate_mouse_and_touch=ON\n");
    focusedWindow("Typing here", RECT{200, 200, 700, 500});
    ASSERT_NO_FATAL_FAILURE(moveTheMouse({ON_RIGHT, ON_PRIMARY}));
    touchAt(ON_RIGHT);
    ASSERT_TRUE(cursorAt(ON_PRIMARY));  // running: the pointer returns to the mouse's place
    // The mouse is used again where it is: the display's pointer steps aside and back, and the
    // display reports both steps to the hooks as the mouse's moves (the first after the touch
    // only takes the pointer back). It stays on this monitor: the display also reports its
    // pointer here, when it will, for the windows that came and went under it with the touch,
    // and a move onto another monitor made now was undone by such a report.
    ASSERT_TRUE(e2e::warpThePointerTo(ON_PRIMARY, 5000));
    keysSeen.clear();

    ASSERT_NE(switchWithTheMacro(), nullptr);
    touchAt(ON_RIGHT);
    EXPECT_TRUE(pointerStaysAt(ON_RIGHT));  // paused: the touch is no longer separated

    driver::injectKeyCombination({VK_MENU, VK_SHIFT, 'T'});
    EXPECT_TRUE(waits::nothingWithin(
        500, [] { return sawKey('T'); }, "the window seeing T", driver::pumpMessages, 10));
    EXPECT_FALSE(sawKey('T'));  // both presses were taken by the macro
}

// Resuming asks the main loop to reinstall hooks and listeners; the mouse hook comes back with
// that reset.
TEST_F(PauseScenario, AltShiftTAgainResumesTouchSeparation) {
    startCorvane("separate_mouse_and_touch=ON\n");
    focusedWindow("Typing here", RECT{200, 200, 700, 500});
    const uintptr_t setUps = corvane().mouseListenerCount(MOUSE_LISTENER_SET_UPS_PROPERTY);
    HWND paused = switchWithTheMacro();
    ASSERT_NE(paused, nullptr);
    ASSERT_NE(switchWithTheMacro(paused), nullptr);
    ASSERT_TRUE(corvane().waitForMouseListenerSetUps(setUps, 5000))
        << "the reset did not set the mouse listener up again";
    ASSERT_NO_FATAL_FAILURE(moveTheMouse({ON_RIGHT, ON_PRIMARY}));
    touchAt(ON_RIGHT);
    EXPECT_TRUE(cursorAt(ON_PRIMARY));
}

class PlacementScenario : public MacroScenario {
  protected:
    void SetUp() override {
        MacroScenario::SetUp();
        if (IsSkipped()) {
            return;
        }
        startCorvane(settings());
    }
    // When a window under the display's pointer goes, the display reports the pointer, some 20
    // to 50 ms later, to the window now under it, and Wine hands that report to the hooks as a
    // move of the mouse with nothing that tells it from a real one: Corvane takes it in as the
    // user's, and a move onto another monitor injected before it arrived would be undone.
    // Injected moves leave the display's pointer behind while a mouse hook is installed, so it
    // is put where no window is before the window goes: then the display reports nothing, of
    // the minimising nor of the warp itself. The point is on the mouse's monitor, so that were
    // anything reported the mouse would still have to be taken onto the next monitor by the
    // scenario's own move. Minimised windows lie at the bottom left, away from it.
    void minimiseAwayFromTheDisplayPointer(HWND window) {
        const RECT over = windowRect(window);
        const POINT clear{PRIMARY.right - 500, PRIMARY.bottom - 200};
        ASSERT_FALSE(PtInRect(&over, clear))
            << "the window covers " << clear.x << "," << clear.y << ": " << over.left << ","
            << over.top << "," << over.right << "," << over.bottom;
        SetCursorPos(clear.x, clear.y);
        ASSERT_EQ(WindowFromPoint(clear), GetDesktopWindow()) << "a window lies under the pointer";
        ShowWindow(window, SW_MINIMIZE);
        ASSERT_TRUE(iconic(window, true));
        ASSERT_EQ(WindowFromPoint(clear), GetDesktopWindow()) << "a window came under the pointer";
    }
    virtual std::string settings() const { return "open_on_current_work_screen=ON\n"; }
    // The user moved the window there; Corvane took in the move's end.
    void userMoves(HWND window, const RECT& to) {
        SetWindowPos(window, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(hasRect(window, to));
        const uintptr_t taken = corvane().shownBy(TRAY_WINDOW_CLASS, MOVE_ENDS_TAKEN_PROPERTY);
        raiseEvent(EVENT_SYSTEM_MOVESIZEEND, window);
        ASSERT_TRUE(
            corvane().waitUntilCounted(TRAY_WINDOW_CLASS, MOVE_ENDS_TAKEN_PROPERTY, taken, 5000))
            << "Corvane did not take in the move's end";
    }
    void expectMinimisedOnTheFirstRestoredOnTheSecond(const wchar_t* picture);
};

void PlacementScenario::expectMinimisedOnTheFirstRestoredOnTheSecond(const wchar_t* picture) {
    const RECT onRight{2100, 200, 2600, 600};
    // Corvane hears of the new window before the move's end raised after it: its WinEvents come
    // in order.
    HWND window = own(testWindow("Placed", onRight));
    ASSERT_NO_FATAL_FAILURE(userMoves(window, onRight));  // it was once used on the second monitor
    ASSERT_NO_FATAL_FAILURE(userMoves(window, RECT{300, 200, 800, 600}));
    // Minimised before the mouse leaves, so that the pass that follows the mouse finds it so.
    // Nothing of Wine's lies under the display's pointer once it is minimised: the display
    // reports nothing then.
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(iconic(window, true));

    ASSERT_NO_FATAL_FAILURE(moveTheMouse({ON_RIGHT}));  // the user now works on the second monitor
    ShowWindow(window, SW_RESTORE);
    // Restored where Windows keeps it, before the event that re-homes it.
    ASSERT_TRUE(iconic(window, false));
    raiseEvent(EVENT_SYSTEM_MINIMIZEEND, window);
    EXPECT_TRUE(hasRect(window, onRight, "the window restored on the second monitor"))
        << windowRect(window).left << "," << windowRect(window).top;
    driver::paintNow(window);
    driver::saveScreenRectPng(RIGHT, driver::artifactPath(picture));
}

TEST_F(PlacementScenario, AWindowMinimisedOnTheFirstMonitorIsRestoredOnTheSecond) {
    expectMinimisedOnTheFirstRestoredOnTheSecond(L"restored_on_second_monitor.png");
}

// Window placement switched on in the configuration window: its hooks are the main thread's, so
// they keep working once the window and its thread are gone.
class PlacementTickedScenario : public PlacementScenario {
  protected:
    std::string settings() const override { return ""; }
};

TEST_F(PlacementTickedScenario, PlacementTickedInTheConfigurationWindowWorksAfterItCloses) {
    constexpr DWORD WAIT_MS = 10000;
    HWND config = corvane().openConfigWindow(WAIT_MS);
    ASSERT_NE(config, nullptr);
    const DWORD configThread = GetWindowThreadProcessId(config, nullptr);
    HANDLE configThreadHandle = OpenThread(SYNCHRONIZE, FALSE, configThread);
    ASSERT_NE(configThreadHandle, nullptr);
    ASSERT_TRUE(driver::postClick(config, ConfigId::OPEN_ON_CLICKED_MONITOR));
    ASSERT_TRUE(
        driver::answerMessageBox(corvane().processId(), "Feature Information", IDOK, WAIT_MS));
    EXPECT_EQ(driver::readControl(config, ConfigId::OPEN_ON_CLICKED_MONITOR).check, 1);
    ASSERT_TRUE(driver::postClick(config, ConfigId::SAVE_AND_CLOSE));
    const bool ended = WaitForSingleObject(configThreadHandle, WAIT_MS) == WAIT_OBJECT_0;
    CloseHandle(configThreadHandle);
    ASSERT_TRUE(ended);

    expectMinimisedOnTheFirstRestoredOnTheSecond(L"restored_after_ticking_placement.png");
}

// Only the re-homing pass is at work here: the mouse going to the second monitor moves the
// minimised window's restore place there, and it restores there. Wine keeps no restore place
// for a window of another process (it reads the minimised rectangle instead and refuses to set
// one), so the window is Corvane's own configuration window, which it re-homes all the same.
TEST_F(PlacementScenario, AMinimisedWindowRestoresOnTheMonitorTheMouseWentTo) {
    HWND config = corvane().openConfigWindow(10000);
    ASSERT_NE(config, nullptr);
    ASSERT_TRUE(waits::waitUntil([config] { return inside(PRIMARY, windowRect(config)); }, 5000,
                                 "the configuration window on the first monitor",
                                 driver::pumpMessages, 10))
        << windowRect(config).left << "," << windowRect(config).top;
    const RECT before = windowRect(config);
    ASSERT_NO_FATAL_FAILURE(minimiseAwayFromTheDisplayPointer(config));

    ASSERT_NO_FATAL_FAILURE(moveTheMouse({ON_RIGHT}));
    // The re-homing pass that follows the mouse runs on a thread of Corvane's own.
    const auto right =
        reinterpret_cast<uintptr_t>(MonitorFromPoint(ON_RIGHT, MONITOR_DEFAULTTONULL));
    ASSERT_TRUE(corvane().waitUntilShown(TRAY_WINDOW_CLASS, REHOMED_MONITOR_PROPERTY, right, 5000))
        << "no re-homing pass onto the second monitor ended";
    ShowWindow(config, SW_RESTORE);
    EXPECT_TRUE(waits::waitUntil([&] { return inside(RIGHT, windowRect(config)); }, 5000,
                                 "the configuration window on the second monitor",
                                 driver::pumpMessages, 10))
        << windowRect(config).left << "," << windowRect(config).top;
    const RECT now = windowRect(config);
    EXPECT_EQ(now.right - now.left, before.right - before.left);  // it keeps its size
    EXPECT_EQ(now.bottom - now.top, before.bottom - before.top);
    EXPECT_FALSE(IsIconic(config));
    // The headless display's window manager may keep showing it where it was minimised, which
    // the picture of the three monitors then shows; the window's rectangle is Windows' account.
    driver::paintNow(config);
    driver::saveScreenRectPng(RECT{LEFT.left, 0, RIGHT.right, PRIMARY.bottom},
                              driver::artifactPath(L"rehomed_on_second_monitor.png"));
}

TEST_F(PlacementScenario, ANewWindowOpensOnTheMonitorOfTheMouse) {
    ASSERT_NO_FATAL_FAILURE(moveTheMouse({ON_RIGHT}));
    // Not over the mouse's earlier place: Wine reports a pointer move there to the hook when a
    // window appears under it, which would take the mouse back to the first monitor.
    HWND window = own(testWindow("New window", RECT{1000, 600, 1500, 1000}));
    pumpFor(200);                                 // the window manager has shown it
    raiseEvent(EVENT_SYSTEM_FOREGROUND, window);  // Wine raised its creation itself
    EXPECT_TRUE(waits::waitUntil([&] { return inside(RIGHT, windowRect(window)); }, 5000,
                                 "the new window on the second monitor", driver::pumpMessages, 10))
        << windowRect(window).left << "," << windowRect(window).top;
    const RECT now = windowRect(window);
    EXPECT_EQ(now.right - now.left, 500);  // it keeps its size
    EXPECT_EQ(now.bottom - now.top, 400);
    driver::paintNow(window);
    driver::saveScreenRectPng(RIGHT, driver::artifactPath(L"new_window_on_second_monitor.png"));
}

}  // namespace
