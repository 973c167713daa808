// Several mice, with the one mouse Wine has: with multi mouse on, the mouse's first movement
// registers it, it has its two ghost-pointer windows, CONFIG.ini names it under Mouse Settings
// with the monitor it was on at exit, and the next start puts it back on that monitor. What it
// learns is saved soon after, while Corvane runs, so that a sign-out or a killed process loses
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "state/settings_save_schedule.h"
#include "state/window_names.h"
#include "tests/common/wait_checks.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/e2e/scenario_waits.h"

namespace {

std::vector<HWND> ghostWindows(const e2e::PortableCorvane& corvane) {
    std::vector<HWND> found;
    for (const e2e::OwnWindow& window : corvane.windowsOfClass(GHOST_POINTER_CLASS)) {
        found.push_back(window.window);
    }
    return found;
}

// The monitor's display device id, as the program keys monitors.
std::string monitorIdAt(POINT point) {
    MONITORINFOEXA details{};
    details.cbSize = sizeof(details);
    GetMonitorInfoA(MonitorFromPoint(point, MONITOR_DEFAULTTONULL), &details);
    DISPLAY_DEVICEA device{};
    device.cb = sizeof(device);
    if (!EnumDisplayDevicesA(details.szDevice, 0, &device, 0)) {
        return std::string();
    }
    return device.DeviceID;
}

// The lines of the settings file's Mouse Settings section.
std::vector<std::string> mouseSection(const std::string& text) {
    std::vector<std::string> lines;
    bool inside = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "*** End Mouse Settings ***") {
            inside = false;
        } else if (inside && !line.empty()) {
            lines.push_back(line);
        } else if (line == "*** Mouse Settings ***") {
            inside = true;
        }
        start = end + 1;
    }
    return lines;
}

class MultiMouseScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::vector<RECT> monitors = driver::systemMonitorRects();
        const RECT* first = nullptr;
        for (const RECT& r : monitors) {
            if (r.left == 0 && r.top == 0) {
                first = &r;
            }
        }
        for (const RECT& r : monitors) {
            if (first != nullptr && r.left == first->right) {
                second = r;
            }
        }
        if (first == nullptr || second.right == second.left) {
            GTEST_SKIP() << "needs a second monitor to the right of the primary one";
        }
        firstPlace = {first->left + 300, first->top + 200};
        secondPlace = {second.left + 200, second.top + 250};
        driver::cursorPosition();
        SetCursorPos(firstPlace.x, firstPlace.y);
    }

    // Starts Corvane and moves the mouse on the first monitor once its hook is in place.
    void startAndMoveTheMouse(e2e::PortableCorvane& corvane) {
        ASSERT_TRUE(corvane.start());
        ASSERT_EQ(corvane.waitForWindows(GHOST_POINTER_CLASS, 2, 20000).size(), 2u);
        ASSERT_TRUE(corvane.waitForMouseListenerSetUps(0, 20000))
            << "the mouse listener was not set up";
        driver::injectMouseMove(firstPlace.x + 5, firstPlace.y);
        ASSERT_TRUE(corvane.waitForMiceRegistered(1, 5000)) << "the mouse was not registered";
    }

    // Moves the registered mouse onto the second monitor, back, and onto it again at another
    // point; Corvane shows the mouse's monitor after each, so each wait shows its move taken in.
    void moveToTheSecondMonitor(const e2e::PortableCorvane& corvane) {
        ASSERT_TRUE(e2e::moveMouseOntoMonitorAt(corvane, secondPlace, 5000));
        ASSERT_TRUE(e2e::moveMouseOntoMonitorAt(corvane, firstPlace, 5000));
        ASSERT_TRUE(
            e2e::moveMouseOntoMonitorAt(corvane, {secondPlace.x + 4, secondPlace.y + 2}, 5000));
    }

    RECT second{};
    POINT firstPlace{};
    POINT secondPlace{};
};

// Under the launcher service Corvane hears nothing when the user signs out, and afterwards it
// may no longer write the user's folder: the mouse and its monitor are in CONFIG.ini within the
// save delay, with Corvane running, and stay there when Corvane is killed.
TEST_F(MultiMouseScenario, TheMouseAndItsNewMonitorAreSavedSoonAndSurviveAKill) {
    const std::string settings = e2e::classicSettings() + "multi_mouse_enabled=ON\n";
    e2e::PortableCorvane corvane(L"multi_mouse_saved_soon", settings);
    ASSERT_NO_FATAL_FAILURE(startAndMoveTheMouse(corvane));
    const ULONGLONG moved = GetTickCount64();
    ASSERT_NO_FATAL_FAILURE(moveToTheSecondMonitor(corvane));
    const std::string onTheSecond = "monitor: " + monitorIdAt(secondPlace);
    std::vector<std::string> section;
    // A save may have run just before the move: the next one follows within the gap.
    EXPECT_TRUE(waits::pollUntil(
        [&] {
            section = mouseSection(driver::readFile(corvane.settingsPath()));
            return section.size() == 2 && section[1] == onTheSecond;
        },
        SETTINGS_CHANGE_SAVE_DELAY_MS + SETTINGS_SAVE_GAP_MS + 5000, waits::sleepFor, 100))
        << driver::readFile(corvane.settingsPath());
    const ULONGLONG savedAfter = GetTickCount64() - moved;
    EXPECT_TRUE(corvane.running());
    RecordProperty("saved_after_ms", std::to_string(savedAfter));

    corvane.kill();
    section = mouseSection(driver::readFile(corvane.settingsPath()));
    ASSERT_EQ(section.size(), 2u) << driver::readFile(corvane.settingsPath());
    EXPECT_EQ(section[0].rfind("Mouse: \\\\?\\HID#", 0), 0u) << section[0];
    EXPECT_EQ(section[1], onTheSecond);
}

TEST_F(MultiMouseScenario, TheMouseIsRegisteredKeptInTheSettingsAndBackOnItsMonitorNextTime) {
    const std::string settings = e2e::classicSettings() + "multi_mouse_enabled=ON\n";
    e2e::PortableCorvane corvane(L"multi_mouse_scenario", settings);
    // The first movement registers the mouse as mouse 0, whose ghost pair is there.
    ASSERT_NO_FATAL_FAILURE(startAndMoveTheMouse(corvane));
    std::vector<LONG_PTR> userData;
    for (HWND window : ghostWindows(corvane)) {
        userData.push_back(GetWindowLongPtrA(window, GWLP_USERDATA));
    }
    std::sort(userData.begin(), userData.end());
    EXPECT_EQ(userData, (std::vector<LONG_PTR>{-100, 0}));

    // The mouse ends the run on the second monitor.
    ASSERT_NO_FATAL_FAILURE(moveToTheSecondMonitor(corvane));
    ASSERT_TRUE(corvane.closeThroughTray(10000));

    const std::vector<std::string> section = mouseSection(driver::readFile(corvane.settingsPath()));
    ASSERT_EQ(section.size(), 2u) << driver::readFile(corvane.settingsPath());
    EXPECT_EQ(section[0].rfind("Mouse: \\\\?\\HID#", 0), 0u) << section[0];
    EXPECT_EQ(section[1], "monitor: " + monitorIdAt(secondPlace));

    // Next start: the mouse's first movement, on the first monitor, puts it back on the second
    // at that monitor's default point. A touch then shows its ghost pointer there.
    SetCursorPos(firstPlace.x, firstPlace.y);
    ASSERT_NO_FATAL_FAILURE(startAndMoveTheMouse(corvane));
    driver::injectMouseMove(firstPlace.x + 40, firstPlace.y + 40, driver::TOUCH_EXTRA_INFO);
    const POINT home = {second.left + (second.right - second.left) / 2 + 21,
                        second.top + (second.bottom - second.top) / 2 + 5};
    HWND shown = nullptr;
    ASSERT_TRUE(waits::waitUntil(
        [&] {
            for (HWND window : ghostWindows(corvane)) {
                RECT r{};
                if (IsWindowVisible(window) && GetWindowRect(window, &r) && r.left <= home.x &&
                    home.x < r.right && r.top <= home.y && home.y < r.bottom) {
                    shown = window;
                    return true;
                }
            }
            return false;
        },
        5000, "a ghost pointer shown at the second monitor's default point", driver::pumpMessages,
        10));
    RECT around{};
    GetWindowRect(shown, &around);
    InflateRect(&around, 60, 60);
    driver::saveScreenRectPng(around,
                              driver::artifactPath(L"multi_mouse_ghost_on_saved_monitor.png"));
    ASSERT_TRUE(corvane.closeThroughTray(10000));
    const std::vector<std::string> again = mouseSection(driver::readFile(corvane.settingsPath()));
    EXPECT_EQ(again, section) << "the same mouse, listed once, still on its monitor";
}

}  // namespace
