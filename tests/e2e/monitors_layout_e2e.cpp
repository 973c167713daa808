// Corvane on the dummy-driver X server with three monitors: the monitor ids in CONFIG.ini at
// exit, and a layout change made with xrandr while it runs.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "state/window_names.h"
#include "tests/e2e/portable_corvane.h"

namespace {

constexpr RECT RIGHT_MONITOR{1920, 0, 3200, 1024};
constexpr RECT LEFT_MONITOR{-1024, 0, 0, 768};

BOOL CALLBACK collectMonitorId(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MONITORINFOEXA info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoA(monitor, &info)) {
        return TRUE;
    }
    DISPLAY_DEVICEA device{};
    device.cb = sizeof(device);
    for (DWORD i = 0; EnumDisplayDevicesA(info.szDevice, i, &device, 0); ++i) {
        if (device.DeviceID[0] != '\0') {
            reinterpret_cast<std::set<std::string>*>(data)->insert(device.DeviceID);
            break;
        }
    }
    return TRUE;
}

// The display device ids of the connected monitors, as the system reports them.
std::set<std::string> systemMonitorIds() {
    std::set<std::string> ids;
    EnumDisplayMonitors(nullptr, nullptr, collectMonitorId, reinterpret_cast<LPARAM>(&ids));
    return ids;
}

// The ids of the "monitor:" lines between the Monitor Info markers (CR LF line ends).
std::set<std::string> monitorInfoIds(const std::string& settings) {
    std::set<std::string> ids;
    std::istringstream lines(settings);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "*** Monitor Info ***") {
            inSection = true;
        } else if (line == "*** End Monitor Info ***") {
            inSection = false;
        } else if (inSection && line.rfind("monitor: ", 0) == 0) {
            ids.insert(line.substr(
                9, line.find(" #") == std::string::npos ? std::string::npos : line.find(" #") - 9));
        }
    }
    return ids;
}

class ThreeMonitorCorvane : public ::testing::Test {
  protected:
    e2e::PortableCorvane corvane{L"three_monitors"};

    void SetUp() override {
        ASSERT_TRUE(driver::waitForMonitorRect(RIGHT_MONITOR, 5000) &&
                    driver::waitForMonitorRect(LEFT_MONITOR, 0) &&
                    driver::systemMonitorRects().size() == 3)
            << "needs the dummy-driver X server with the default layout of "
               "scripts/xserver-dummy.sh, set before the wineserver started";
        ASSERT_TRUE(corvane.start());
        // Each input thread makes its window in its own time.
        ASSERT_EQ(corvane.waitForWindows(MOUSE_LISTENER_CLASS, 1, 20000).size(), 1u);
        ASSERT_EQ(corvane.waitForWindows(KEYBOARD_LISTENER_CLASS, 1, 20000).size(), 1u);
    }
};

TEST_F(ThreeMonitorCorvane, TheSettingsWrittenAtExitListTheThreeMonitors) {
    ASSERT_TRUE(corvane.closeThroughTray(20000));
    const std::set<std::string> written = monitorInfoIds(driver::readFile(corvane.settingsPath()));
    EXPECT_EQ(written.size(), 3u);
    EXPECT_EQ(written, systemMonitorIds());
}

class ThreeMonitorCorvaneLayoutChange : public ThreeMonitorCorvane {
  protected:
    void TearDown() override {
        EXPECT_TRUE(driver::setDisplayLayout(driver::DEFAULT_DISPLAY_LAYOUT, 20000));
        EXPECT_TRUE(driver::waitForMonitorRect(RIGHT_MONITOR, 20000));
    }
};

// The right-hand monitor shrinks to 1024 by 768 while Corvane runs: it takes the display
// change and carries on with the same input threads; its settings still list the monitors.
TEST_F(ThreeMonitorCorvaneLayoutChange, AResizedMonitorIsTakenInStride) {
    const auto mouseBefore = corvane.windowsOfClass(MOUSE_LISTENER_CLASS);
    const auto keyboardBefore = corvane.windowsOfClass(KEYBOARD_LISTENER_CLASS);
    ASSERT_EQ(mouseBefore.size(), 1u);
    ASSERT_EQ(keyboardBefore.size(), 1u);
    ASSERT_TRUE(driver::setDisplayLayout("1920x1080,1024x768@right,1024x768@left", 20000));
    ASSERT_TRUE(driver::waitForMonitorRect(RECT{1920, 0, 2944, 768}, 20000));
    driver::announceDisplayChange();

    EXPECT_TRUE(corvane.running());
    const auto mouseAfter = corvane.windowsOfClass(MOUSE_LISTENER_CLASS);
    const auto keyboardAfter = corvane.windowsOfClass(KEYBOARD_LISTENER_CLASS);
    ASSERT_EQ(mouseAfter.size(), 1u);
    ASSERT_EQ(keyboardAfter.size(), 1u);
    EXPECT_EQ(mouseAfter.front().window, mouseBefore.front().window);
    EXPECT_EQ(keyboardAfter.front().window, keyboardBefore.front().window);
    EXPECT_EQ(corvane.windowsOfClass(GHOST_POINTER_CLASS).size(), 2u);

    ASSERT_TRUE(corvane.closeThroughTray(20000));
    EXPECT_EQ(monitorInfoIds(driver::readFile(corvane.settingsPath())), systemMonitorIds());
}

}  // namespace
