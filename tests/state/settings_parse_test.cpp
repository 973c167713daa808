/*
 * Checks parseSettingsText line by line against the settings file format. Each test builds a small
 * text from the format's marker and prefix constants, reads it, and compares the resulting
 * SettingsState fields, often from a table of inputs. Reading always starts from a given state, by
 * default SettingsState{}, and applies each line in file order. Later lines overwrite earlier
 * ones, an "on" is refused while its prerequisite is off, and monitor data counts only after an
 * installed_version line with a value. An optional out flag reports whether a section had to be
 * closed without its end marker.
 */
#include "state/settings_parse.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "state/settings_format.h"
#include "settings_fixtures.h"

namespace {

using namespace fixtures;

// Every line, the last one included, ends with "\n", so the reader always sees a terminated last
// line unless a test builds its text by hand.
std::string lines(const std::vector<std::string>& all) {
    std::string text;
    for (const std::string& line : all) {
        text += line + "\n";
    }
    return text;
}

// Compares every boolean start value of a default SettingsState with the default the key table
// expects. It also checks the two macro codes ('Q' and 'T') and the 50 ms touch delay.
TEST(ParseSettings, StartValuesAreTheKeyTableDefaults) {
    const SettingsState s;
    const std::vector<std::tuple<const char*, bool, bool>> table = {
        {"separateMouseAndTouch", s.separateMouseAndTouch, true},
        {"returnKeyboardFocus", s.returnKeyboardFocus, true},
        {"dontReturnKeyboardFocusOnPenUpSameScreen", s.dontReturnKeyboardFocusOnPenUpSameScreen,
         true},
        {"keyFocusOnPenUp", s.keyFocusOnPenUp, false},
        {"confineMouseToCurrentScreen", s.confineMouseToCurrentScreen, false},
        {"openOnCurrentWorkScreen", s.openOnCurrentWorkScreen, false},
        {"runAtLogon", s.runAtLogon, true},
        {"checkForUpdates", s.checkForUpdates, true},
        {"showTrayIconOn", s.showTrayIconOn, true},
        {"multiMouseEnabled", s.multiMouseEnabled, true},
        {"returnFocusOnMouseChange", s.returnFocusOnMouseChange, true},
        {"dontReturnKeyboardFocusOnMouseMoveSameScreen",
         s.dontReturnKeyboardFocusOnMouseMoveSameScreen, false},
        {"hideInactiveCursors", s.hideInactiveCursors, true},
        {"multiKeyboardEnabled", s.multiKeyboardEnabled, true},
        {"enableLogging", s.enableLogging, false},
        {"enableScreenSwitchMacro", s.enableScreenSwitchMacro, true},
        {"enablePauseMacro", s.enablePauseMacro, true},
        {"runescapeMode", s.runescapeMode, false},
        {"enableWhenMouseBounded", s.enableWhenMouseBounded, false},
        {"defaultInstallationMulti", s.defaultInstallationMulti, false},
        {"foundDefaultInstallationType", s.foundDefaultInstallationType, false},
    };
    for (const auto& [name, value, expected] : table) {
        EXPECT_EQ(value, expected) << name;
    }
    EXPECT_EQ(s.screenSwitchMacroIsAltPlus, 'Q');
    EXPECT_EQ(s.pauseMacroIsAltShiftPlus, 'T');
    EXPECT_EQ(s.runescapeModeDelayMs, 50);
}

// The flag says an installation type line was seen, whatever its value. Only "multi" in any case
// sets multi; CLASSIC, an unknown value or a line with no "=" at all leave it false. The trailing
// "\r" of a CRLF line does not spoil the value.
TEST(ParseSettings, InstallationTypeAloneKeepsEveryStartValue) {
    SettingsState expected;
    expected.foundDefaultInstallationType = true;
    EXPECT_EQ(parseSettingsText("default_installation_type=CLASSIC\r\n"), expected);
    expected.defaultInstallationMulti = true;
    EXPECT_EQ(parseSettingsText("default_installation_type=Multi\n"), expected);
    expected.defaultInstallationMulti = false;
    EXPECT_EQ(parseSettingsText("default_installation_type=something\n"), expected);
    EXPECT_EQ(parseSettingsText("default_installation_type\n"), expected);
}

// An empty file, or one with only blank and comment lines, clears both installation flags even
// when the start state had them set. Other start values, such as runAtLogon false, are kept.
TEST(ParseSettings, EmptyOrMissingFileLeavesTheTypeUnknown) {
    SettingsState start;
    start.foundDefaultInstallationType = true;
    start.defaultInstallationMulti = true;
    start.runAtLogon = false;
    SettingsState expected = start;
    expected.foundDefaultInstallationType = false;
    expected.defaultInstallationMulti = false;
    EXPECT_EQ(parseSettingsText("", start), expected);
    EXPECT_EQ(parseSettingsText("\n\r\n  \n# a comment\n", start), expected);
}

TEST(ParseSettings, EveryOnOffKeyTakesOnAndOffInAnyCase) {
    // ON_OFF_KEYS pairs each key's text with a pointer to its member; .* reads that member from
    // the parsed state.
    for (const OnOffKey& row : ON_OFF_KEYS) {
        const std::string key = row.key;
        const SettingsState off = parseSettingsText(key + "=oFF\n");
        EXPECT_FALSE(off.*row.field) << key;
        // "OFF" then "On" shows that values are matched in any case and that the later line wins.
        // "OFF" then "yes" shows that a value that is neither on nor off leaves the earlier off in
        // place.
        const SettingsState on = parseSettingsText(key + "=OFF\n" + key + "=On\n");
        EXPECT_TRUE(on.*row.field) << key;
        const SettingsState other = parseSettingsText(key + "=OFF\n" + key + "=yes\n");
        EXPECT_FALSE(other.*row.field) << key;
    }
}

TEST(ParseSettings, KeysAndValuesAreTrimmedAroundTheEqualsSign) {
    // Blanks before and after the key and the value are dropped, and the mixed-case key still
    // matches run_at_logon.
    EXPECT_FALSE(parseSettingsText("  RuN_At_LoGoN   =   oFf  \r\n").runAtLogon);
    EXPECT_TRUE(parseSettingsText("run_at_logon=\tOFF\n").runAtLogon);  // only blanks are trimmed
}

// Each "on" that has a prerequisite, read once after and once before the prerequisite's "off".
TEST(ParseSettings, PrerequisitesAreReadInFileOrder) {
    // Each row is a prerequisite key, the key that depends on it, and the dependent's member. If
    // the prerequisite is read as off first, a later "on" for the dependent is refused and the
    // field stays false. If the dependent is already on, a later off for the prerequisite does not
    // clear it. So the check uses the prerequisite's value at the moment the dependent line is
    // read.
    const std::vector<std::tuple<std::string, std::string, BoolField>> table = {
        {"separate_mouse_and_touch", "return_keyboard_focus_with_mouse",
         &SettingsState::returnKeyboardFocus},
        {"separate_mouse_and_touch", "dont_return_keyboard_focus_touch_same_window",
         &SettingsState::dontReturnKeyboardFocusOnPenUpSameScreen},
        {"separate_mouse_and_touch", "instant_keyboard_return_focus",
         &SettingsState::keyFocusOnPenUp},
        {"return_keyboard_focus_with_mouse", "dont_return_keyboard_focus_touch_same_window",
         &SettingsState::dontReturnKeyboardFocusOnPenUpSameScreen},
        {"return_keyboard_focus_with_mouse", "instant_keyboard_return_focus",
         &SettingsState::keyFocusOnPenUp},
        {"multi_mouse_enabled", "return_focus_on_mouse_change",
         &SettingsState::returnFocusOnMouseChange},
        {"multi_mouse_enabled", "dont_return_keyboard_focus_mouse_same_window",
         &SettingsState::dontReturnKeyboardFocusOnMouseMoveSameScreen},
        {"multi_mouse_enabled", "hide_inactive_cursors", &SettingsState::hideInactiveCursors},
        {"return_focus_on_mouse_change", "dont_return_keyboard_focus_mouse_same_window",
         &SettingsState::dontReturnKeyboardFocusOnMouseMoveSameScreen},
    };
    for (const auto& [prerequisite, dependent, field] : table) {
        const SettingsState prerequisiteFirst = parseSettingsText(
            lines({dependent + "=OFF", prerequisite + "=OFF", dependent + "=ON"}));
        EXPECT_FALSE(prerequisiteFirst.*field) << prerequisite << " before " << dependent;
        const SettingsState dependentFirst = parseSettingsText(
            lines({dependent + "=OFF", dependent + "=ON", prerequisite + "=OFF"}));
        EXPECT_TRUE(dependentFirst.*field) << dependent << " before " << prerequisite;
    }
    // The documented pair: touch separation off, then instant focus on.
    const SettingsState s = parseSettingsText(
        lines({"separate_mouse_and_touch=OFF", "instant_keyboard_return_focus=ON"}));
    EXPECT_FALSE(s.keyFocusOnPenUp);
    const SettingsState r = parseSettingsText(
        lines({"instant_keyboard_return_focus=ON", "separate_mouse_and_touch=OFF"}));
    EXPECT_TRUE(r.keyFocusOnPenUp);
    EXPECT_FALSE(r.separateMouseAndTouch);
}

TEST(ParseSettings, MacroValues) {
    // value -> enabled, code; applied to both macro keys with their own default
    const std::vector<std::tuple<std::string, bool, int32_t>> table = {
        {"300", true, -1},  // above 255: back to the default key
        {"off", false, -1},       {"OFF", false, -1},       {"on", true, -1},
        {"", true, -1},           {"-5", true, -1},         {"0x10", true, -1},
        {"2147483648", true, -1}, {"4294967377", true, -1}, {"65", true, 65},
        {"0065", true, 65},       {"255", true, 255},       {"256", true, -1},
        {"0", true, 0},           {"2147483647", true, -1},
    };
    // MACRO_KEYS gives each macro key its enabled member, code member and fallback code, so both
    // keys are checked against the same table.
    for (const MacroKey& row : MACRO_KEYS) {
        for (const auto& [value, enabled, code] : table) {
            const SettingsState s = parseSettingsText(std::string(row.key) + "=" + value + "\n");
            EXPECT_EQ(s.*row.enabled, enabled) << row.key << "=" << value;
            EXPECT_EQ(s.*row.code, code < 0 ? row.fallbackCode : code) << row.key << "=" << value;
        }
        // "off" keeps the code; a later number changes the code but not the switch.
        const SettingsState s =
            parseSettingsText(lines({std::string(row.key) + "=OFF", std::string(row.key) + "=90"}));
        EXPECT_FALSE(s.*row.enabled);
        EXPECT_EQ(s.*row.code, 90);
        // A code above 255 from before falls back after any line of the key.
        SettingsState start;
        start.*row.code = 999;
        EXPECT_EQ(parseSettingsText(std::string(row.key) + "=junk\n", start).*row.code,
                  row.fallbackCode);
    }
}

TEST(ParseSettings, TouchDelayValues) {
    // value -> mode, delay (start: mode off, 75 ms)
    const std::vector<std::tuple<std::string, bool, int32_t>> table = {
        {"on", true, 50},   {"ON", true, 50},   {"off", false, 75},        {"0", true, 0},
        {"120", true, 120}, {"-5", false, 75},  {"2147483648", false, 75}, {"abc", false, 75},
        {"", false, 75},    {"1.5", false, 75},
    };
    for (const auto& [value, mode, delay] : table) {
        SettingsState start;
        start.runescapeModeDelayMs = 75;
        const SettingsState s =
            parseSettingsText("delay_touchscreen_input_milliseconds=" + value + "\n", start);
        EXPECT_EQ(s.runescapeMode, mode) << value;
        EXPECT_EQ(s.runescapeModeDelayMs, delay) << value;
    }
    // Starting with the mode on shows that "off" switches it off rather than just leaving it as it
    // was.
    SettingsState start;
    start.runescapeMode = true;
    EXPECT_FALSE(
        parseSettingsText("delay_touchscreen_input_milliseconds=off\n", start).runescapeMode);
}

// One entry of each of the three monitor-data kinds: a mouse's monitor, a HID device's monitor and
// a monitor order line, plus a benchmark, which is not gated.
const std::vector<std::string> SECTIONS = {
    MOUSE_SECTION_START,
    "Mouse: " + WINE_MOUSE,
    "speed benchmark: 1.5",
    "monitor: " + WINE_MONITOR,
    MOUSE_SECTION_END,
    HID_SECTION_START,
    "HID Device: " + TOUCH_A,
    "monitor: " + WINE_MONITOR,
    HID_SECTION_END,
    MONITOR_SECTION_START,
    "monitor: " + WINE_MONITOR + " #1",
    MONITOR_SECTION_END,
};

// Monitor data counts only after an "installed_version" line with a value.
TEST(ParseSettings, InstalledVersionGatesMonitorData) {
    // The last row gets its version line after the sections, which is too late: the gate depends
    // on file order. "installed_version = 1" counts because blanks around the key and the value
    // are trimmed; an empty value does not count.
    const std::vector<std::tuple<std::string, std::vector<std::string>, bool>> table = {
        {"version first", {"installed_version=221"}, true},
        {"any version", {"installed_version = 1"}, true},
        {"no version", {}, false},
        {"empty version", {"installed_version="}, false},
        {"version after the sections", {}, false},
    };
    for (const auto& [name, before, gated] : table) {
        std::vector<std::string> file = before;
        file.insert(file.end(), SECTIONS.begin(), SECTIONS.end());
        if (std::string(name) == "version after the sections") {
            file.push_back("installed_version=221");
        }
        const SettingsState s = parseSettingsText(lines(file));
        // Benchmarks are read either way.
        EXPECT_EQ(s.lastSavedMouseBenchmarks, (std::map<std::string, float>{{WINE_MOUSE, 1.5f}}))
            << name;
        EXPECT_EQ(s.mouseResidesOnMonitor.size(), gated ? 1u : 0u) << name;
        EXPECT_EQ(s.hidDeviceDescriptionToMonitorDescriptionMap.size(), gated ? 1u : 0u) << name;
        EXPECT_EQ(s.monitorOrdering.size(), gated ? 1u : 0u) << name;
        if (gated) {
            EXPECT_EQ(s.mouseResidesOnMonitor.at(WINE_MOUSE), WINE_MONITOR);
            EXPECT_EQ(s.hidDeviceDescriptionToMonitorDescriptionMap.at(TOUCH_A), WINE_MONITOR);
            EXPECT_EQ(s.monitorOrdering[0], std::make_pair(WINE_MONITOR, int32_t{1}));
        }
    }
}

TEST(ParseSettings, MonitorLines) {
    using Ordering = std::vector<std::pair<std::string, int32_t>>;
    // Worked rules from the rows: the id must be longer than five characters and the position must
    // be 1 to 64. "#X" or "#x" gives position 0, while "#0" is refused. Leading zeros and one
    // blank after "#" are allowed; a sign, extra text or a bad number drops the line. "Monitor:"
    // with a capital letter is not the prefix. No blank is needed after the colon, and trailing
    // blanks are trimmed.
    const std::vector<std::tuple<std::string, Ordering>> table = {
        {"monitor: ABCDEF #2", {{"ABCDEF", 2}}},
        {"monitor: ABCDE #2", {}},  // ids of 5 characters or fewer are not monitors
        {"monitor: ABCDEF #1", {{"ABCDEF", 1}}},
        {"monitor: ABCDEF #64", {{"ABCDEF", 64}}},
        {"monitor: ABCDEF #65", {}},
        {"monitor: ABCDEF #0", {}},
        {"monitor: ABCDEF #X", {{"ABCDEF", 0}}},
        {"monitor: ABCDEF #x", {{"ABCDEF", 0}}},
        {"monitor: ABCDEF #", {}},
        {"monitor: ABCDEF", {}},
        {"monitor: ABCDEF 2", {}},
        {"monitor: ABCDEF # 7", {{"ABCDEF", 7}}},
        {"monitor: ABCDEF #07", {{"ABCDEF", 7}}},
        {"monitor: ABCDEF #-1", {}},
        {"monitor: ABCDEF #+3", {}},
        {"monitor: ABCDEF #2147483648", {}},
        {"monitor: ABCDEF #XX", {}},
        {"monitor: ABCDEF #2 extra", {}},
        {"monitor:ABCDEF #3", {{"ABCDEF", 3}}},
        {"monitor:     ABCDEF #3   ", {{"ABCDEF", 3}}},
        {"monitor: ABCDEF   #3", {}},  // the number part starts right after the first blank
        {"Monitor: ABCDEF #3", {}},
        {"monitor: " + WINE_MONITOR + " #1", {{WINE_MONITOR, 1}}},
        {"monitor: " + WINE_MONITOR, {}},
    };
    for (const auto& [line, expected] : table) {
        const SettingsState s = parseSettingsText(
            lines({"installed_version=221", MONITOR_SECTION_START, line, MONITOR_SECTION_END}));
        EXPECT_EQ(s.monitorOrdering, expected) << line;
    }
    // Repeated ids are appended again, in file order.
    const SettingsState s = parseSettingsText(
        lines({"installed_version=221", MONITOR_SECTION_START, "monitor: ABCDEF #2",
               "monitor: GHIJKL #X", "monitor: ABCDEF #1", MONITOR_SECTION_END}));
    EXPECT_EQ(s.monitorOrdering, (Ordering{{"ABCDEF", 2}, {"GHIJKL", 0}, {"ABCDEF", 1}}));
}

TEST(ParseSettings, KeyboardEntries) {
    // Entry rules shown here: the name after "Keyboard:" is trimmed, and a later "is" line for the
    // same name replaces the earlier kind. An "assigned to mouse:" line uses up the pending name,
    // so the next "is" line has no keyboard. An empty name starts no entry, and "assigned to:"
    // alone is not the mouse prefix.
    const SettingsState s = parseSettingsText(lines({
        KEYBOARD_SECTION_START,
        "Keyboard: " + KEYBOARD_B,
        "is window-assigned",
        "Keyboard:   " + KEYBOARD_C + "  ",
        "is window-assigned",
        "is non-assigned",  // the name is kept: the later line wins
        "Keyboard: " + WINE_KEYBOARD,
        "assigned to mouse: " + WINE_MOUSE,
        "is window-assigned",  // the name was used up by the mouse line
        "Keyboard:",
        "is non-assigned",  // no name
        "assigned to:",     // not an entry line
        KEYBOARD_SECTION_END,
    }));
    EXPECT_EQ(s.savedKeyboardAssignments,
              (std::map<std::string, std::string>{
                  {KEYBOARD_B, "window"}, {KEYBOARD_C, "none"}, {WINE_KEYBOARD, WINE_MOUSE}}));
}

// A benchmark outside the bounds is not kept; the mouse entry is, as uncalibrated. A kept value
// is held where its six-decimal text reads back.
TEST(ParseSettings, BenchmarksAreKeptOnlyBetweenTheBounds) {
    // Both bounds are exclusive: 0.05 and 30 fall back to 1.0. Trailing blanks are trimmed, but
    // "1.5x", "nan" and "inf" are refused. 0.0500001 is inside the bounds, but its six-decimal
    // text would land on 0.05, so it is held at 0.050001; just below 30 is held at 29.999998.
    const std::vector<std::tuple<std::string, float>> table = {
        {"0.05", 1.0f},
        {"0.0501", 0.0501f},
        {"1.234568", 1.234568f},
        {"29.99", 29.99f},
        {"30", 1.0f},
        {"-2", 1.0f},
        {"abc", 1.0f},
        {"", 1.0f},
        {"1.5  ", 1.5f},
        {"1.5x", 1.0f},
        {"nan", 1.0f},
        {"inf", 1.0f},
        {"0.0500001", 0.050001f},
        {"29.9999999", 29.999998f},
        {"0.05000000001", 0.050001f},
    };
    for (const auto& [value, kept] : table) {
        // "m" is enough as a mouse name, since the five-character rule applies only to monitor
        // ids.
        const SettingsState s = parseSettingsText(lines(
            {MOUSE_SECTION_START, "Mouse: m", "speed benchmark: " + value, MOUSE_SECTION_END}));
        EXPECT_EQ(s.lastSavedMouseBenchmarks, (std::map<std::string, float>{{"m", kept}})) << value;
    }
}

TEST(ParseSettings, AMouseEntryWithoutBenchmarkLineIsUncalibratedAndKeepsItsMonitor) {
    // The monitor line belongs to the mouse entry just above it. MOUSE_C and the first WINE_MOUSE
    // have no benchmark line and get 1.0. The second WINE_MOUSE entry has no value of its own, so
    // the 2.5 read earlier stays.
    const SettingsState s = parseSettingsText(lines({
        "installed_version=221",
        MOUSE_SECTION_START,
        "Mouse: " + MOUSE_B,
        "monitor: " + MONITOR_1,
        "Mouse: " + MOUSE_C,
        "Mouse:",  // no name: no entry
        "Mouse: " + WINE_MOUSE,
        "speed benchmark: 2.5",
        "Mouse: " + WINE_MOUSE,  // a repeated entry without a value keeps the earlier one
        MOUSE_SECTION_END,
    }));
    EXPECT_EQ(s.lastSavedMouseBenchmarks,
              (std::map<std::string, float>{{MOUSE_B, 1.0f}, {MOUSE_C, 1.0f}, {WINE_MOUSE, 2.5f}}));
    EXPECT_EQ(s.mouseResidesOnMonitor, (std::map<std::string, std::string>{{MOUSE_B, MONITOR_1}}));
}

TEST(ParseSettings, CrLfAndCrAloneEndLinesToo) {
    // Lone CRs, CRLF and empty lines in any mix all end lines, and the last line is read even
    // without an ending.
    const std::string crOnly = "installed_version=221\rrun_at_logon=OFF\r\r" +
                               std::string(KEYBOARD_SECTION_START) + "\rKeyboard: " + KEYBOARD_B +
                               "\ris non-assigned\r" + KEYBOARD_SECTION_END +
                               "\r\n\n\r\renable_logging=ON";
    // Set to true beforehand so that the false result proves the reader wrote the flag.
    bool repaired = true;
    const SettingsState s = parseSettingsText(crOnly, SettingsState{}, &repaired);
    EXPECT_FALSE(s.runAtLogon);
    EXPECT_TRUE(s.enableLogging);
    EXPECT_EQ(s.savedKeyboardAssignments,
              (std::map<std::string, std::string>{{KEYBOARD_B, "none"}}));
    EXPECT_FALSE(repaired);
}

TEST(ParseSettings, SettingsInsideHidAndMonitorSectionsCountButNotInsideTheOthers) {
    // Each section here is closed by its end marker and holds no entry. A setting inside the
    // keyboard or mouse section is skipped, but inside the HID or monitor section it is read. The
    // result is the same with or without a version line.
    const std::vector<std::tuple<std::string, std::string, bool>> table = {
        {KEYBOARD_SECTION_START, KEYBOARD_SECTION_END, false},
        {MOUSE_SECTION_START, MOUSE_SECTION_END, false},
        {HID_SECTION_START, HID_SECTION_END, true},
        {MONITOR_SECTION_START, MONITOR_SECTION_END, true},
    };
    for (const auto& [start, end, honoured] : table) {
        for (const std::string& version : {std::string(), std::string("installed_version=221")}) {
            const SettingsState s =
                parseSettingsText(lines({version, start, "run_at_logon=OFF", end}));
            EXPECT_EQ(s.runAtLogon, !honoured) << start << " " << version;
        }
    }
}

// A section without its end marker ends where another section starts; keyboard and mouse
// entries also end at a setting line, which is read. The reader says it repaired the file.
TEST(ParseSettings, ASectionWithoutEndMarkerEndsAtTheNextSectionOrSetting) {
    bool repaired = false;
    // Worked trace: the mouse start closes the open keyboard section, and the monitor start closes
    // the HID section. The setting line ends KEYBOARD_C's entry and is read, so the WINE_KEYBOARD
    // entry after it is recorded nowhere. run_at_logon and the installation type are still
    // applied.
    const SettingsState s = parseSettingsText(lines({
                                                  "installed_version=221",
                                                  KEYBOARD_SECTION_START,
                                                  "Keyboard: " + KEYBOARD_B,
                                                  "is window-assigned",
                                                  MOUSE_SECTION_START,
                                                  "Mouse: " + WINE_MOUSE,
                                                  "speed benchmark: 1.5",
                                                  HID_SECTION_START,
                                                  "HID Device: " + TOUCH_A,
                                                  "monitor: " + MONITOR_1,
                                                  MONITOR_SECTION_START,
                                                  "monitor: " + WINE_MONITOR + " #1",
                                                  KEYBOARD_SECTION_START,
                                                  "Keyboard: " + KEYBOARD_C,
                                                  "is non-assigned",
                                                  "run_at_logon=OFF",
                                                  "default_installation_type=MULTI",
                                                  "Keyboard: " + WINE_KEYBOARD,
                                                  "is non-assigned",
                                              }),
                                              SettingsState{}, &repaired);
    EXPECT_TRUE(repaired);
    EXPECT_EQ(s.savedKeyboardAssignments,
              (std::map<std::string, std::string>{{KEYBOARD_B, "window"}, {KEYBOARD_C, "none"}}));
    EXPECT_EQ(s.lastSavedMouseBenchmarks, (std::map<std::string, float>{{WINE_MOUSE, 1.5f}}));
    // The digitizer's monitor line is not taken for the mouse's, nor the monitor order line for
    // the digitizer's.
    EXPECT_TRUE(s.mouseResidesOnMonitor.empty());
    EXPECT_EQ(s.hidDeviceDescriptionToMonitorDescriptionMap,
              (std::unordered_map<std::string, std::string>{{TOUCH_A, MONITOR_1}}));
    EXPECT_EQ(s.monitorOrdering, (std::vector<std::pair<std::string, int32_t>>{{WINE_MONITOR, 1}}));
    EXPECT_FALSE(s.runAtLogon);
    EXPECT_TRUE(s.defaultInstallationMulti);
}

TEST(ParseSettings, OnlyAMissingEndMarkerCountsAsARepair) {
    // The flag is preset to the opposite of the expected value, so each row shows that the reader
    // writes it. A stray end marker and a repeated start marker do not count as repairs; a file
    // that ends inside a section does.
    const std::vector<std::tuple<std::string, std::vector<std::string>, bool>> table = {
        {"every section closed",
         {KEYBOARD_SECTION_START, KEYBOARD_SECTION_END, MONITOR_SECTION_START, MONITOR_SECTION_END},
         false},
        {"an end marker without its section", {MOUSE_SECTION_END, "run_at_logon=OFF"}, false},
        {"the file ends inside a section", {MONITOR_SECTION_START, "monitor: ABCDEF #1"}, true},
        {"a repeated start marker",
         {MOUSE_SECTION_START, MOUSE_SECTION_START, MOUSE_SECTION_END},
         false},
    };
    for (const auto& [name, file, expected] : table) {
        bool repaired = !expected;
        parseSettingsText(lines(file), SettingsState{}, &repaired);
        EXPECT_EQ(repaired, expected) << name;
    }
}

TEST(ParseSettings, HidEntriesOverwriteByName) {
    // A monitor line with no device above it is dropped. A second monitor line for the same device
    // replaces the first, so TOUCH_A ends on WINE_MONITOR.
    const SettingsState s = parseSettingsText(lines({
        "installed_version=221",
        HID_SECTION_START,
        "monitor: " + MONITOR_2,  // no device yet
        "HID Device: " + TOUCH_A,
        "monitor: " + MONITOR_1,
        "monitor: " + WINE_MONITOR,
        "HID Device: " + TOUCH_B,
        "monitor: " + MONITOR_1,
        HID_SECTION_END,
    }));
    EXPECT_EQ(s.hidDeviceDescriptionToMonitorDescriptionMap,
              (std::unordered_map<std::string, std::string>{{TOUCH_A, WINE_MONITOR},
                                                            {TOUCH_B, MONITOR_1}}));
}

TEST(ParseSettings, AddsToTheStartStateAndKeepsWhatTheFileDoesNotName) {
    // The start state holds a setting, a keyboard entry and a monitor entry that the file does not
    // mention; all three must survive.
    SettingsState start;
    start.confineMouseToCurrentScreen = true;
    start.savedKeyboardAssignments = {{"kb-before", "none"}};
    start.monitorOrdering = {{"BEFORE1", 1}};
    const SettingsState s =
        parseSettingsText(lines({"installed_version=221", KEYBOARD_SECTION_START,
                                 "Keyboard: kb-file", "is non-assigned", KEYBOARD_SECTION_END,
                                 MONITOR_SECTION_START, "monitor: FILE01 #2", MONITOR_SECTION_END}),
                          start);
    EXPECT_TRUE(s.confineMouseToCurrentScreen);
    EXPECT_EQ(s.savedKeyboardAssignments.size(), 2u);
    EXPECT_EQ(s.monitorOrdering.size(), 2u);
    // The file's monitor entry is appended after the start state's entry, not put in its place.
    EXPECT_EQ(s.monitorOrdering[1].first, "FILE01");
}

TEST(ParseSettings, CommentsAndUnknownKeysAreSkipped) {
    // A line whose first non-blank character is "#" is a comment. An unknown key, an empty key
    // before "=" and a line with no "=" are skipped without changing anything.
    const SettingsState s = parseSettingsText(
        lines({"# run_at_logon=OFF", "  #enable_logging=ON", "no_such_key=ON", "=ON", "garbage"}));
    EXPECT_EQ(s, SettingsState{});
}

}  // namespace
