/*
 * Table tests of the macro rules: which Alt key presses are screen-switch or pause macros, which
 * releases are swallowed, how the screen switch walks to the next screen that is not excluded, how
 * exclusions are read from a screen ordering, and which character a virtual key gives under
 * several keyboard layouts. Each table row carries a name that is streamed into a failing
 * expectation, so a failure names its case. The last test feeds macroCharacterOfKey's result into
 * classifyMacroKeyDown, so the layouts are checked through to the macro they fire.
 */
#include "input/macros/macro_rules.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The character codes of 'Q' and 'T', which with default settings are the screen-switch and pause
// keys.
constexpr int32_t Q = 81;
constexpr int32_t T = 84;

// One key-down case: the pressed key with its modifier flags, the settings it is judged under
// (defaults when empty), and the macro expected.
struct ClassifierRow {
    const char* name;
    MacroKeyEvent key;
    MacroSettings settings;
    Macro expected;
};

// With default settings Alt+Q without Shift switches screens and Alt+Shift+T pauses, and Control
// spoils either. When both macros use one key, Shift picks the pause. A disabled macro or a key
// without the Alt flag gives None, and a character of 0 never matches, even a key set to 0.
const ClassifierRow CLASSIFIER_ROWS[] = {
    {.name = "Alt+Q switches screens",
     .key = {.altFlag = true, .character = Q},
     .settings = {},
     .expected = Macro::ScreenSwitch},
    {.name = "Alt+Shift+Q is no macro",
     .key = {.altFlag = true, .character = Q, .shift = true},
     .settings = {},
     .expected = Macro::None},
    {.name = "Alt+Ctrl+Q is no macro",
     .key = {.altFlag = true, .character = Q, .control = true},
     .settings = {},
     .expected = Macro::None},
    {.name = "Alt+Shift+T pauses",
     .key = {.altFlag = true, .character = T, .shift = true},
     .settings = {},
     .expected = Macro::PauseToggle},
    {.name = "Alt+T without Shift is no macro",
     .key = {.altFlag = true, .character = T},
     .settings = {},
     .expected = Macro::None},
    {.name = "Alt+Ctrl+Shift+T is no macro",
     .key = {.altFlag = true, .character = T, .shift = true, .control = true},
     .settings = {},
     .expected = Macro::None},
    {.name = "same key for both, no Shift: screen switch",
     .key = {.altFlag = true, .character = Q},
     .settings = {.screenSwitchKey = Q, .pauseKey = Q},
     .expected = Macro::ScreenSwitch},
    {.name = "same key for both, Shift: pause",
     .key = {.altFlag = true, .character = Q, .shift = true},
     .settings = {.screenSwitchKey = Q, .pauseKey = Q},
     .expected = Macro::PauseToggle},
    {.name = "screen switch disabled",
     .key = {.altFlag = true, .character = Q},
     .settings = {.screenSwitchOn = false},
     .expected = Macro::None},
    {.name = "pause disabled",
     .key = {.altFlag = true, .character = T, .shift = true},
     .settings = {.pauseOn = false},
     .expected = Macro::None},
    {.name = "no Alt flag",
     .key = {.altFlag = false, .character = Q},
     .settings = {},
     .expected = Macro::None},
    {.name = "a key without a character never matches a code of 0",
     .key = {.altFlag = true, .character = 0},
     .settings = {.screenSwitchKey = 0},
     .expected = Macro::None},
    {.name = "another configured key",
     .key = {.altFlag = true, .character = 47},
     .settings = {.screenSwitchKey = 47},
     .expected = Macro::ScreenSwitch},
};

TEST(MacroClassifier, Table) {
    for (const ClassifierRow& row : CLASSIFIER_ROWS) {
        EXPECT_EQ(classifyMacroKeyDown(row.key, row.settings), row.expected) << row.name;
    }
}

// One key-up case: whether the release of this key under these settings is swallowed.
struct KeyUpRow {
    const char* name;
    MacroKeyEvent key;
    MacroSettings settings;
    bool swallowed;
};

// A release is swallowed when it carries the Alt flag and its character and Shift state match an
// enabled macro, Q without Shift or T with Shift. Control is ignored on release, unlike on
// key-down.
const KeyUpRow KEY_UP_ROWS[] = {
    {.name = "release of Q with Alt",
     .key = {.altFlag = true, .character = Q},
     .settings = {},
     .swallowed = true},
    {.name = "Control is not looked at",
     .key = {.altFlag = true, .character = Q, .control = true},
     .settings = {},
     .swallowed = true},
    {.name = "release of Q with Shift",
     .key = {.altFlag = true, .character = Q, .shift = true},
     .settings = {},
     .swallowed = false},
    {.name = "release of T with Shift",
     .key = {.altFlag = true, .character = T, .shift = true},
     .settings = {},
     .swallowed = true},
    {.name = "release without Alt", .key = {.character = Q}, .settings = {}, .swallowed = false},
    {.name = "disabled macro",
     .key = {.altFlag = true, .character = Q},
     .settings = {.screenSwitchOn = false},
     .swallowed = false},
};

TEST(MacroKeyUp, Table) {
    for (const KeyUpRow& row : KEY_UP_ROWS) {
        EXPECT_EQ(swallowMacroKeyUp(row.key, row.settings), row.swallowed) << row.name;
    }
}

// One walk: the current screen (-1 for none), the screen count, the excluded flags by index (empty
// means none excluded), and the screen expected.
struct WalkRow {
    const char* name;
    int32_t start;
    int32_t count;
    std::vector<bool> excluded;
    int32_t expected;
};

// The walk moves forward with wraparound and skips excluded screens. For example, from 1 of 3 with
// 0 and 2 excluded it tries 2 and 0, then comes back to 1 and stays. With no current screen and
// all three excluded it ends after one round on 2. From a start of 5 with two screens, both
// excluded, it ends on 1. No screens give -1.
TEST(ScreenSwitchWalk, Table) {
    const WalkRow rows[] = {
        {.name = "next screen", .start = 0, .count = 3, .excluded = {}, .expected = 1},
        {.name = "wraps to the first", .start = 2, .count = 3, .excluded = {}, .expected = 0},
        {.name = "skips an excluded screen",
         .start = 0,
         .count = 3,
         .excluded = {false, true, false},
         .expected = 2},
        {.name = "skips while wrapping",
         .start = 1,
         .count = 3,
         .excluded = {false, false, true},
         .expected = 0},
        {.name = "all others excluded: stays",
         .start = 1,
         .count = 3,
         .excluded = {true, false, true},
         .expected = 1},
        {.name = "all excluded: back at the start",
         .start = 0,
         .count = 3,
         .excluded = {true, true, true},
         .expected = 0},
        {.name = "no screen yet: the first",
         .start = -1,
         .count = 3,
         .excluded = {},
         .expected = 0},
        {.name = "no screen yet, first excluded",
         .start = -1,
         .count = 3,
         .excluded = {true, false, false},
         .expected = 1},
        {.name = "no screen yet and all excluded: the walk ends after one round",
         .start = -1,
         .count = 3,
         .excluded = {true, true, true},
         .expected = 2},
        {.name = "a stale start beyond the count, all excluded: ends",
         .start = 5,
         .count = 2,
         .excluded = {true, true},
         .expected = 1},
        {.name = "no screens", .start = -1, .count = 0, .excluded = {}, .expected = -1},
    };
    for (const WalkRow& row : rows) {
        EXPECT_EQ(nextSwitchScreen(row.start, row.count, row.excluded), row.expected) << row.name;
    }
}

// Only the first entry of each id counts. MON-B's first value is 0, MON-A's is 1 and MON-C's is 2,
// and their later entries are ignored. MON-D has no entry. Here only MON-A, whose first value is
// 1, comes out excluded.
TEST(ScreenSwitchWalk, ExcludedScreensComeFromTheFirstOrderingEntryOfEachId) {
    const std::vector<std::string> ids = {"MON-A", "MON-B", "MON-C", "MON-D"};
    const std::vector<std::pair<std::string, int32_t>> ordering = {
        {"MON-B", 0}, {"MON-A", 1}, {"MON-B", 2}, {"MON-C", 2}, {"MON-C", 0}};
    EXPECT_EQ(excludedScreens(ids, ordering), (std::vector<bool>{false, true, false, false}));
}

// The layouts' MAPVK_VK_TO_CHAR for a few keys, as signed 8-bit characters of their code pages.
struct Layout {
    const char* name;
    std::map<uint32_t, int32_t> characters;
    int32_t operator()(uint32_t virtualKey) const {
        const auto found = characters.find(virtualKey);
        return found == characters.end() ? 0 : found->second;
    }
};

constexpr uint32_t VK_OEM_1 = 0xBA;
constexpr uint32_t VK_OEM_MINUS = 0xBD;
constexpr uint32_t VK_OEM_COMMA = 0xBC;
constexpr uint32_t VK_OEM_PERIOD = 0xBE;
constexpr uint32_t VK_OEM_2 = 0xBF;
constexpr uint32_t VK_OEM_4 = 0xDB;
// F2 must give 0 even though its code equals a lowercase letter.
constexpr uint32_t VK_F2 = 0x71;  // 'q' as a number
// The US layout lists '1' for this key, yet the expected character is 0.
constexpr uint32_t VK_NUMPAD1 = 0x61;

// Reads a byte as a signed 8-bit value, so a byte of 0x80 or above becomes negative, as the
// layouts report it.
int32_t signedChar(unsigned char code) {
    return static_cast<int8_t>(code);
}

// Letter and digit keys give their own key code whatever the layout types. AZERTY's '1' gives '1'
// rather than '&', and the Russian and Greek Q and T give 'Q' and 'T'. Punctuation keys give the
// layout's character, which may be negative.
TEST(MacroCharacterOfKey, LettersAndDigitsMatchUnderEveryLayoutPunctuationFollowsTheLayout) {
    const Layout us{"US",
                    {{'Q', 'Q'},
                     {'1', '1'},
                     {VK_OEM_1, ';'},
                     {VK_OEM_MINUS, '-'},
                     {VK_OEM_4, '['},
                     {VK_OEM_PERIOD, '.'},
                     {VK_NUMPAD1, '1'}}};
    const Layout azerty{"French AZERTY: A and Q change places, digits are shifted",
                        {{'Q', 'Q'},
                         {'A', 'A'},
                         {'1', '&'},
                         {VK_OEM_1, '$'},
                         {VK_OEM_PERIOD, ';'},
                         {VK_OEM_COMMA, ','}}};
    const Layout qwertz{"German QWERTZ: Y and Z change places",
                        {{'Z', 'Z'},
                         {'Q', 'Q'},
                         {VK_OEM_MINUS, signedChar(0xDF)},
                         {VK_OEM_2, '-'},
                         {VK_OEM_1, signedChar(0xDC)}}};
    const Layout russian{"Russian (Cyrillic)",
                         {{'Q', signedChar(0xC9)},
                          {'T', signedChar(0xC5)},
                          {VK_OEM_4, signedChar(0xD5)},
                          {VK_OEM_2, '.'},
                          {VK_OEM_COMMA, signedChar(0xC1)}}};
    const Layout greek{
        "Greek: the Q key types a semicolon",
        {{'Q', ';'}, {'T', signedChar(0xF4)}, {VK_OEM_1, signedChar(0xB4)}, {VK_OEM_MINUS, '-'}}};
    struct Row {
        const Layout* layout;
        uint32_t virtualKey;
        int32_t character;
    };
    const Row rows[] = {
        {.layout = &us, .virtualKey = 'Q', .character = 'Q'},
        {.layout = &us, .virtualKey = '1', .character = '1'},
        {.layout = &us, .virtualKey = VK_OEM_1, .character = ';'},
        {.layout = &us, .virtualKey = VK_OEM_4, .character = '['},
        {.layout = &us, .virtualKey = VK_F2, .character = 0},
        {.layout = &us, .virtualKey = VK_NUMPAD1, .character = 0},
        {.layout = &azerty, .virtualKey = 'Q', .character = 'Q'},
        {.layout = &azerty, .virtualKey = 'A', .character = 'A'},
        {.layout = &azerty, .virtualKey = '1', .character = '1'},
        {.layout = &azerty, .virtualKey = VK_OEM_PERIOD, .character = ';'},
        {.layout = &azerty, .virtualKey = VK_OEM_1, .character = '$'},
        {.layout = &qwertz, .virtualKey = 'Z', .character = 'Z'},
        {.layout = &qwertz, .virtualKey = VK_OEM_2, .character = '-'},
        {.layout = &qwertz, .virtualKey = VK_OEM_MINUS, .character = signedChar(0xDF)},
        {.layout = &russian, .virtualKey = 'Q', .character = 'Q'},
        {.layout = &russian, .virtualKey = 'T', .character = 'T'},
        {.layout = &russian, .virtualKey = VK_OEM_2, .character = '.'},
        {.layout = &russian, .virtualKey = VK_OEM_4, .character = signedChar(0xD5)},
        {.layout = &greek, .virtualKey = 'Q', .character = 'Q'},
        {.layout = &greek, .virtualKey = 'T', .character = 'T'},
        {.layout = &greek, .virtualKey = VK_OEM_MINUS, .character = '-'},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(macroCharacterOfKey(row.virtualKey, *row.layout), row.character)
            << row.layout->name << ", key " << row.virtualKey;
    }
}

// Because letter keys keep their own code, the default Alt+Q and Alt+Shift+T macros still fire
// under layouts whose Q and T type other characters.
TEST(MacroCharacterOfKey, AltQSwitchesScreensAndAltShiftTPausesUnderEveryLayout) {
    const Layout russian{"Russian", {{'Q', signedChar(0xC9)}, {'T', signedChar(0xC5)}}};
    const Layout greek{"Greek", {{'Q', ';'}, {'T', signedChar(0xF4)}}};
    for (const Layout* layout : {&russian, &greek}) {
        const MacroKeyEvent altQ{.altFlag = true, .character = macroCharacterOfKey('Q', *layout)};
        const MacroKeyEvent altShiftT{
            .altFlag = true, .character = macroCharacterOfKey('T', *layout), .shift = true};
        EXPECT_EQ(classifyMacroKeyDown(altQ, MacroSettings{}), Macro::ScreenSwitch) << layout->name;
        EXPECT_EQ(classifyMacroKeyDown(altShiftT, MacroSettings{}), Macro::PauseToggle)
            << layout->name;
        // A semicolon macro is not fired by the Greek Q key.
        EXPECT_EQ(classifyMacroKeyDown(altQ, MacroSettings{.screenSwitchKey = ';'}), Macro::None)
            << layout->name;
    }
}

}  // namespace
