/*
 * Feeds the settings reader malformed input: random bytes, megabyte-long lines, NUL bytes inside
 * keys, values and markers, and bytes outside ASCII. For each one it checks that reading finishes
 * and that nearby well-formed lines are still read correctly.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "state/settings_build.h"
#include "state/settings_format.h"
#include "state/settings_parse.h"
#include "settings_fixtures.h"

namespace {

using namespace std::string_literals;

TEST(ParseSettingsBadInput, RandomBytesNeverBreakTheReader) {
    // A fixed seed makes the 300 inputs, each 0 to 2999 bytes long, the same on every run, so a
    // failure can be replayed.
    std::mt19937 random(20240229);
    for (int i = 0; i < 300; ++i) {
        std::string bytes(random() % 3000, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        const SettingsState s = parseSettingsText(bytes);
        // The only output checked is the reader's own rule that a monitor id must be longer than
        // five characters.
        for (const auto& entry : s.monitorOrdering) {
            EXPECT_GT(entry.first.size(), 5u);
        }
    }
}

TEST(ParseSettingsBadInput, VeryLongLinesAreReadLikeShortOnes) {
    const std::string longName(1 << 20, 'A');
    // 1 MiB of blanks around "run_at_logon=off" must be trimmed like a single blank. The 1 MiB id
    // must come back whole, and the 3 MiB line of x's at the end is an unknown line and is
    // skipped.
    const SettingsState s = parseSettingsText(
        "installed_version=221\n" + std::string(1 << 20, ' ') + "run_at_logon=off" +
        std::string(1 << 20, ' ') + "\n" + MONITOR_SECTION_START + "\nmonitor: " + longName +
        " #3\n" + MONITOR_SECTION_END + "\n" + std::string(3 << 20, 'x') + "\n");
    EXPECT_FALSE(s.runAtLogon);
    ASSERT_EQ(s.monitorOrdering.size(), 1u);
    EXPECT_EQ(s.monitorOrdering[0].first, longName);
    EXPECT_EQ(s.monitorOrdering[0].second, 3);
}

TEST(ParseSettingsBadInput, NulBytesAreOrdinaryCharacters) {
    // A NUL inside a key, a value or a marker makes it another word.
    const SettingsState s = parseSettingsText("run_at_logon=off\0\n"s + "run\0_at_logon=off\n"s +
                                              "enable_logging=\0on\n"s + "*** Keyboard\0 ***\n"s +
                                              "check_for_updates=off\n"s);
    EXPECT_TRUE(s.runAtLogon);
    EXPECT_FALSE(s.enableLogging);
    EXPECT_FALSE(s.checkForUpdates);
    // Inside a device name it is kept byte for byte.
    const std::string name = "kb\0name"s;
    const SettingsState n =
        parseSettingsText(std::string(KEYBOARD_SECTION_START) + "\nKeyboard: " + name +
                          "\nis non-assigned\n" + KEYBOARD_SECTION_END);
    EXPECT_EQ(n.savedKeyboardAssignments.at(name), "none");
}

TEST(ParseSettingsBadInput, NonAsciiBytesAreKeptAndNotLowerCased) {
    // The bytes are never decoded; the test only checks that they pass through the writer and the
    // reader unchanged.
    const std::string utf8Name = "\\\\?\\HID#Gr\xc3\xa4t\xc3\xa9#\xff\x80";
    SettingsState state;
    // Set because the reread state must equal this one, and the reader sets this flag whenever the
    // text names an installation type.
    state.foundDefaultInstallationType = true;
    state.savedKeyboardAssignments = {{utf8Name, utf8Name + "-mouse"}};
    state.lastSavedMouseBenchmarks = {{utf8Name + "-mouse", 2.5f}};
    state.hidDeviceDescriptionToMonitorDescriptionMap = {{utf8Name + "-touch", "MON\xc9\xc8\xff"}};
    state.monitorOrdering = {{"MON\xc9\xc8\xff", 1}};
    // The writer gets an empty list of connected monitors and the version "221"; the version line
    // is what lets the reader keep the monitor data.
    const std::string text = buildSettingsText(state, {}, "221");
    EXPECT_EQ(parseSettingsText(text), state);
    // Only ASCII letters are folded: an upper-case non-ASCII byte in a key keeps it unknown.
    EXPECT_TRUE(parseSettingsText("RUN_AT_LOGON\xc9=off\n").runAtLogon);
    // Here every letter is ASCII, so the key and the value are both folded and the line turns the
    // setting off.
    EXPECT_FALSE(parseSettingsText("RUN_AT_LOGON=OFF\n").runAtLogon);
}

}  // namespace
