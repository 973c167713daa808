// A settings file the user edited by hand between runs: the real program, started twice on it,
// keeps every pairing, mouse, digitizer and monitor line, and repairs the file as it saves it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "state/window_names.h"
#include "tests/driver/driver.h"
#include "tests/e2e/portable_corvane.h"

namespace {

constexpr DWORD START_MS = 20000;
constexpr DWORD EXIT_MS = 10000;

// Devices of earlier runs that are not connected now, and monitor ids.
const std::string KEYBOARD_A = "\\\\?\\HID#VID_046D&PID_C31C&MI_00#7&1a2b3c4d&0&0000#{884b96c3}";
const std::string KEYBOARD_B = "\\\\?\\HID#VID_046D&PID_C31D&MI_00#7&1a2b3c4e&0&0000#{884b96c3}";
const std::string KEYBOARD_C = "\\\\?\\HID#VID_04F2&PID_0112#7&5e6f7a8b&0&0000#{884b96c3}";
const std::string MOUSE_A = "\\\\?\\HID#VID_046D&PID_C077#6&3c5e4f&0&0000#{378de44c}";
const std::string MOUSE_B = "\\\\?\\HID#VID_1BCF&PID_0005#6&11aa22bb&0&0000#{378de44c}";
const std::string MOUSE_C = "\\\\?\\HID#VID_093A&PID_2510#6&33cc44dd&0&0000#{378de44c}";
const std::string TOUCH_A = "\\\\?\\HID#VID_0EEF&PID_C000&Col01#7&aa&0&0000#{4d1e55b2}";
const std::string TOUCH_B = "\\\\?\\HID#VID_222A&PID_0001&Col02#7&bb&0&0001#{4d1e55b2}";
const std::string MONITOR_1 = "\\\\?\\DISPLAY#ABC1234#5&1a&0&UID4352#{e6f07b5f}";
const std::string MONITOR_2 = "\\\\?\\DISPLAY#DEF5678#5&2b&0&UID4353#{e6f07b5f}";
const std::string MONITOR_3 = "\\\\?\\DISPLAY#GHI9012#5&3c&0&UID4354#{e6f07b5f}";

// Lines that must be in the file after every run, in the file's order.
const std::vector<std::string> KEPT_LINES = {
    "default_installation_type=MULTI",
    "Keyboard: " + KEYBOARD_A,
    "assigned to mouse: " + MOUSE_A,
    "Keyboard: " + KEYBOARD_B,
    "is window-assigned",
    "Keyboard: " + KEYBOARD_C,
    "is non-assigned",
    // Mice in the order of their names.
    "Mouse: " + MOUSE_A,
    "monitor: " + MONITOR_2,  // uncalibrated, at home on the second monitor
    "Mouse: " + MOUSE_C,
    "speed benchmark: 0.750000",
    "monitor: " + MONITOR_1,
    "Mouse: " + MOUSE_B,
    "speed benchmark: 2.500000",
    "HID Device: " + TOUCH_A,
    "monitor: " + MONITOR_3,
    "HID Device: " + TOUCH_B,
    "monitor: " + MONITOR_1,
    // The program orders the monitor lines by number, excluded ones first.
    "monitor: " + MONITOR_3 + " #X",
    "monitor: " + MONITOR_1 + " #1",
    "monitor: " + MONITOR_2 + " #2",
};

// The file as a user's editor left it, without the line ends.
std::vector<std::string> editedFile(bool withKeyboardEndMarker) {
    std::vector<std::string> lines = {
        "default_installation_type=MULTI",
        "installed_version=221",
        "",
        "*** Keyboard Assignments ***",
        "",
        "Keyboard: " + KEYBOARD_A,
        "assigned to mouse: " + MOUSE_A,
        "",
        "Keyboard: " + KEYBOARD_B,
        "is window-assigned",
        "",
        "Keyboard: " + KEYBOARD_C,
        "is non-assigned",
        "",
        "*** End Keyboard Assignments ***",
        "",
        "*** Mouse Settings ***",
        "",
        "Mouse: " + MOUSE_A,
        "monitor: " + MONITOR_2,
        "",
        "Mouse: " + MOUSE_B,
        "speed benchmark: 2.5",
        "",
        "Mouse: " + MOUSE_C,
        "speed benchmark: 0.75",
        "monitor: " + MONITOR_1,
        "",
        "*** End Mouse Settings ***",
        "",
        "*** HID Touch Device to Monitor Associations ***",
        "",
        "HID Device: " + TOUCH_A,
        "monitor: " + MONITOR_3,
        "",
        "HID Device: " + TOUCH_B,
        "monitor: " + MONITOR_1,
        "",
        "*** End HID Touch Device to Monitor Associations ***",
        "",
        "*** Monitor Info ***",
        "",
        "monitor: " + MONITOR_2 + " #2",
        "monitor: " + MONITOR_1 + " #1",
        "monitor: " + MONITOR_3 + " #X",
        "",
        "*** End Monitor Info ***",
    };
    if (!withKeyboardEndMarker) {
        lines.erase(std::find(lines.begin(), lines.end(), "*** End Keyboard Assignments ***"));
    }
    return lines;
}

std::string joined(const std::vector<std::string>& lines, const std::string& end) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

// The file's lines, split at CR LF as the program writes them.
std::vector<std::string> linesOf(const std::string& file) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < file.size()) {
        size_t end = file.find("\r\n", begin);
        if (end == std::string::npos) {
            end = file.size();
        }
        lines.push_back(file.substr(begin, end - begin));
        begin = end + 2;
    }
    return lines;
}

// Every kept line is there, in order, and the keyboard section ends before the mice.
void expectEverythingKept(const std::string& file, const std::string& run) {
    const std::vector<std::string> lines = linesOf(file);
    auto at = lines.begin();
    for (const std::string& kept : KEPT_LINES) {
        const auto found = std::find(at, lines.end(), kept);
        EXPECT_NE(found, lines.end()) << run << ": lost or out of order: " << kept << "\n" << file;
        if (found != lines.end()) {
            at = found + 1;
        }
    }
    const auto keyboardEnd =
        std::find(lines.begin(), lines.end(), "*** End Keyboard Assignments ***");
    const auto mouseStart = std::find(lines.begin(), lines.end(), "*** Mouse Settings ***");
    EXPECT_LT(keyboardEnd, mouseStart) << run << "\n" << file;
}

// Starts the program on its file, waits until its input machinery runs (which it does only
// when the file told the installation type), and ends it the orderly way, which saves.
void runOnce(e2e::PortableCorvane& corvane, const std::string& run) {
    ASSERT_TRUE(corvane.start()) << run;
    EXPECT_EQ(corvane.waitForWindows(MOUSE_LISTENER_CLASS, 1, START_MS).size(), 1u)
        << run << ": the installation type was not read";
    ASSERT_TRUE(corvane.closeThroughTray(EXIT_MS)) << run;
}

void startTwiceAndKeepEverything(const std::wstring& scenario, const std::string& file) {
    e2e::PortableCorvane corvane(scenario, file);
    runOnce(corvane, "first run");
    const std::string first = driver::readFile(corvane.settingsPath());
    expectEverythingKept(first, "first run");
    runOnce(corvane, "second run");
    const std::string second = driver::readFile(corvane.settingsPath());
    expectEverythingKept(second, "second run");
    EXPECT_EQ(second, first);
}

TEST(HandEditedSettings, AFileWithCrLineEndsKeepsEveryEntryOverTwoRuns) {
    startTwiceAndKeepEverything(L"settings_cr_only", joined(editedFile(true), "\r"));
}

TEST(HandEditedSettings, AFileWithoutKeyboardEndMarkerKeepsEveryEntryOverTwoRuns) {
    startTwiceAndKeepEverything(L"settings_no_keyboard_end", joined(editedFile(false), "\r\n"));
}

}  // namespace
