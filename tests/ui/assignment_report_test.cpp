/*
 * Checks the plain-text keyboard assignment report and the forgetting of all pairings. Each test
 * resets the program globals and fills the device-name and pairing arrays through registerDevices.
 * It then sets the saved pairings and builds the report from a snapshot of that state. The full
 * report is compared byte for byte with a golden file. The other tests check the empty layout, the
 * wording while Multi-Mouse is off, and what forgetAllKeyboardAssignments clears and keeps.
 */
#include "ui/assignment_report.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "state/globals.h"
#include "tests/state/program_state.h"

namespace {

const std::string KEYBOARD_GUID = "{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";
const std::string MOUSE_GUID = "{378de44c-56ef-11d1-bc8c-00a0c91405dd}";

// Builds a device path of the form \\?\HID#VID_vvvv&PID_pppp#1&0#{class}, so names differ only in
// vendor and product ids. The mouse variant below ends in the mouse class id instead.
std::string keyboardName(const std::string& vendor, const std::string& product) {
    return "\\\\?\\HID#VID_" + vendor + "&PID_" + product + "#1&0#" + KEYBOARD_GUID;
}
std::string mouseName(const std::string& vendor, const std::string& product) {
    return "\\\\?\\HID#VID_" + vendor + "&PID_" + product + "#1&0#" + MOUSE_GUID;
}

// Reads the file from a golden folder beside this source in binary mode, so the \r\n line endings
// reach the comparison unchanged. A missing file yields an empty string and a failed comparison
// rather than an exception.
std::string readGolden(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(__FILE__).parent_path() / "golden" / name;
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct Keyboard {
    std::string name;
    // -1 means non-assigned, and solid false marks the pairing as provisional.
    int32_t assignedToMouse = -1;
    bool solid = false;
};

class AssignmentReportTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }
    // Writes straight into the fixed-size global arrays, so callers must stay within their
    // capacity. The counts limit the report to the registered entries.
    static void registerDevices(const std::vector<Keyboard>& keyboards,
                                const std::vector<std::string>& mice) {
        keyboardCount = static_cast<int32_t>(keyboards.size());
        for (size_t k = 0; k < keyboards.size(); ++k) {
            keyboardNames[k] = keyboards[k].name;
            keyboardAssignedToMouse[k] = keyboards[k].assignedToMouse;
            keyboardAssignedToMouseSolid[k] = keyboards[k].solid;
        }
        mouseCount = static_cast<int32_t>(mice.size());
        for (size_t m = 0; m < mice.size(); ++m) {
            mouseNames[m] = mice[m];
        }
    }
    // Takes the snapshot first, so the report is built from the state of the globals at this call.
    static std::string report() {
        return buildKeyboardAssignmentReport(snapshotAssignmentReportState());
    }
};

// Three keyboards (paired with mouse 1, provisionally window-assigned, provisionally
// non-assigned), two mice, and five saved pairings: the active one, one with the same saved
// "none", one for a keyboard now paired differently, and two of keyboards not plugged in (one
// of them with a mouse that is not plugged in either). Vendor ids differ in case to show the
// byte-wise order of the saved names.
TEST_F(AssignmentReportTest, ListsActivePendingAndDeviceSectionsAsTheGoldenText) {
    const std::string k0 = keyboardName("0D0D", "0001");
    const std::string k1 = keyboardName("0B0B", "0002");
    const std::string k2 = keyboardName("0C0C", "0003");
    const std::string m0 = mouseName("0A0A", "0010");
    const std::string m1 = mouseName("0A0A", "0011");
    registerDevices({{.name = k0, .assignedToMouse = 1, .solid = true},
                     {.name = k1, .assignedToMouse = -2, .solid = false},
                     {.name = k2, .assignedToMouse = -1, .solid = false}},
                    {m0, m1});
    // k0's saved mouse matches its active pairing. k1's saved mouse differs from its provisional
    // window assignment. k2's saved "none" matches its being non-assigned now.
    savedKeyboardAssignments = {
        {k0, m1},
        {k1, m0},
        {k2, "none"},
        {keyboardName("eeee", "0004"), "window"},
        {keyboardName("EEEE", "0005"), mouseName("0F0F", "0012")},
    };
    EXPECT_EQ(report(), readGolden("assignment_report.golden"));
}

TEST_F(AssignmentReportTest, WithoutDevicesOnlyTheHeadingsAndTheirEmptyLinesRemain) {
    // With nothing registered, each section keeps its heading, underline, message and two empty
    // lines, all ending in \r\n.
    EXPECT_EQ(report(),
              "Active Keyboard Assignments\r\n"
              "------------------------------------\r\n"
              "Currently there are no keyboards registered.\r\n\r\n"
              "\r\n"
              "Inactive (pending) keyboard assignments\r\n"
              "------------------------------------------------\r\n"
              "There are currently no inactive (pending) keyboard assignments.\r\n\r\n"
              "\r\n");
}

TEST_F(AssignmentReportTest, WithMultiMouseOffEveryKeyboardReadsWindowAssigned) {
    multiMouseEnabled = false;
    registerDevices({{.name = keyboardName("0D0D", "0001"), .assignedToMouse = 0, .solid = true},
                     {.name = keyboardName("0B0B", "0002"), .assignedToMouse = -1}},
                    {mouseName("0A0A", "0010")});
    const std::string text = report();
    const std::string status = "Is window-assigned (Multi-Mouse is not enabled).\r\n";
    const size_t first = text.find(status);
    ASSERT_NE(first, std::string::npos);
    // Searching again from one past the first match proves the status appears for both keyboards,
    // including the one paired to mouse 0.
    EXPECT_NE(text.find(status, first + 1), std::string::npos);
    // No per-mouse wording appears at all while Multi-Mouse is off.
    EXPECT_EQ(text.find("assigned to mouse ("), std::string::npos);
}

TEST_F(AssignmentReportTest, ForgettingAllPairingsLeavesKeyboardsNonAssignedAndWindowsAlone) {
    WindowHandle target = reinterpret_cast<WindowHandle>(0x77);
    registerDevices({{.name = keyboardName("0D0D", "0001"), .assignedToMouse = 0, .solid = true},
                     {.name = keyboardName("0B0B", "0002"), .assignedToMouse = -2, .solid = true}},
                    {mouseName("0A0A", "0010")});
    // Keyboard 1 gets a window target, which forgetting must leave in place.
    keyboardAssignedToWindow[1] = target;
    kbKeystrokeCount[0] = 12;
    mouseHasSomeKeyboard[0] = true;
    savedKeyboardAssignments = {{keyboardName("0D0D", "0001"), mouseName("0A0A", "0010")}};

    forgetAllKeyboardAssignments();

    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(keyboardAssignedToMouse[k], -1) << k;
        EXPECT_FALSE(keyboardAssignedToMouseSolid[k]) << k;
        EXPECT_EQ(kbKeystrokeCount[k], 0) << k;
    }
    EXPECT_FALSE(mouseHasSomeKeyboard[0]);
    EXPECT_TRUE(savedKeyboardAssignments.empty());
    // The array elements are atomics, hence the load().
    EXPECT_EQ(keyboardAssignedToWindow[1].load(), target);
    // After forgetting, the keyboards read as provisionally non-assigned, and the pending section
    // is empty because the saved list was cleared.
    EXPECT_NE(report().find("Is provisionally non-assigned\r\n"), std::string::npos);
    EXPECT_NE(report().find("There are currently no inactive (pending) keyboard assignments."),
              std::string::npos);
}

}  // namespace
