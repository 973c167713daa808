/*
 * Checks buildSettingsText, which turns a SettingsState, the connected monitor ids and the version
 * into the settings text with LF line ends. It also checks withCrLfLineEnds, which converts that
 * text for the file. The golden files hold the expected bytes after conversion, and
 * parseSettingsText must read the text back into an equal state.
 */
#include "state/settings_build.h"

#include <gtest/gtest.h>

#include "state/settings_parse.h"
#include "settings_fixtures.h"

namespace {

using namespace fixtures;

const std::string VERSION = "221";

TEST(BuildSettingsText, DefaultStateWithEmptySectionsMatchesTheGoldenFile) {
    SettingsState state;
    // The golden text expects this flag on, with every other field at its default.
    state.foundDefaultInstallationType = true;
    EXPECT_EQ(withCrLfLineEnds(buildSettingsText(state, {}, VERSION)),
              readGolden("settings_empty.golden"));
}

TEST(BuildSettingsText, FullStateMatchesTheGoldenFile) {
    SettingsState state = fullState();
    // A mouse whose benchmark is exactly 1.0 is listed without a benchmark line, and a monitor
    // id that is connected but not numbered gets a bare line.
    state.lastSavedMouseBenchmarks[MOUSE_B] = 1.0f;
    const std::vector<std::string> connected = {WINE_MONITOR, MONITOR_3, MONITOR_1};
    EXPECT_EQ(withCrLfLineEnds(buildSettingsText(state, connected, VERSION)),
              readGolden("settings_full.golden"));
}

TEST(BuildSettingsText, ReadingTheTextBackGivesTheSameState) {
    const std::vector<SettingsState> states = {[] {
                                                   SettingsState s;
                                                   s.foundDefaultInstallationType = true;
                                                   return s;
                                               }(),
                                               fullState()};
    for (const SettingsState& state : states) {
        const std::string text = buildSettingsText(state, {WINE_MONITOR, MONITOR_3}, VERSION);
        // Equality must hold for LF and CR LF text alike, so the parser accepts both line ends.
        EXPECT_EQ(parseSettingsText(text), state) << text;
        EXPECT_EQ(parseSettingsText(withCrLfLineEnds(text)), state);
    }
}

TEST(BuildSettingsText, BenchmarksArePrintedWithSixDecimals) {
    SettingsState state;
    // 1.23456789 rounds to 1.234568 at six decimals, and 12.5 is padded to 12.500000.
    state.lastSavedMouseBenchmarks = {{"m", 1.23456789f}, {"n", 12.5f}};
    const std::string text = buildSettingsText(state, {}, VERSION);
    EXPECT_NE(text.find("Mouse: m\nspeed benchmark: 1.234568\n"), std::string::npos);
    EXPECT_NE(text.find("Mouse: n\nspeed benchmark: 12.500000\n"), std::string::npos);
}

TEST(BuildSettingsText, OptionalLinesAppearOnlyWhenSet) {
    SettingsState state;
    state.runescapeModeDelayMs = 75;  // not kept while the mode is off
    std::string text = buildSettingsText(state, {}, VERSION);
    // With the mode and the option off, neither line appears at all.
    EXPECT_EQ(text.find("delay_touchscreen_input_milliseconds"), std::string::npos);
    EXPECT_EQ(text.find("enable_when_mouse_bounded"), std::string::npos);
    state.runescapeMode = true;
    state.enableWhenMouseBounded = true;
    text = buildSettingsText(state, {}, VERSION);
    // Once they are on, both lines follow the toggle macro line in this order, and a blank line
    // closes the section.
    EXPECT_NE(text.find("toggle_corvane_macro_is_alt_plus=84\n"
                        "delay_touchscreen_input_milliseconds=75\n"
                        "enable_when_mouse_bounded=ON\n\n"),
              std::string::npos);
}

TEST(BuildSettingsText, MonitorNumbersZeroOrBelowAreWrittenAsExcluded) {
    SettingsState state;
    // Worked case: -3 and 0 become #X, and 64 stays #64. DDDDDD is connected but not numbered, so
    // it gets a bare line after the numbered ones.
    state.monitorOrdering = {{"AAAAAA", -3}, {"BBBBBB", 0}, {"CCCCCC", 64}};
    const std::string text = buildSettingsText(state, {"CCCCCC", "DDDDDD"}, VERSION);
    EXPECT_NE(text.find("*** Monitor Info ***\n\nmonitor: AAAAAA #X\nmonitor: BBBBBB #X\n"
                        "monitor: CCCCCC #64\nmonitor: DDDDDD\n\n*** End Monitor Info ***\n"),
              std::string::npos);
    // The monitor section ends the text. The last 26 characters are its 24-character end marker
    // with a newline on each side.
    EXPECT_EQ(text.substr(text.size() - 26), "\n*** End Monitor Info ***\n");
}

TEST(WithCrLfLineEnds, EndsEveryLineWithCrLf) {
    EXPECT_EQ(withCrLfLineEnds("a\n\nb\n"), "a\r\n\r\nb\r\n");
    EXPECT_EQ(withCrLfLineEnds(""), "");
    // Text without a newline is left unchanged, since only LF characters are rewritten.
    EXPECT_EQ(withCrLfLineEnds("x"), "x");
}

}  // namespace
