// The vocabulary of CONFIG.ini shared by its reader and its writer: keys, section markers,
// entry prefixes, and the tables of on/off settings with their prerequisites and of macro keys
// (made from state/settings_list.h). Plain data.
#pragma once

#include <cmath>
#include <cstdint>

#include "state/settings_state.h"

inline constexpr char KEY_DEFAULT_INSTALLATION_TYPE[] = "default_installation_type";
inline constexpr char KEY_INSTALLED_VERSION[] = "installed_version";
inline constexpr char KEY_DELAY_TOUCHSCREEN_INPUT[] = "delay_touchscreen_input_milliseconds";

inline constexpr char KEYBOARD_SECTION_START[] = "*** Keyboard Assignments ***";
inline constexpr char KEYBOARD_SECTION_END[] = "*** End Keyboard Assignments ***";
inline constexpr char MOUSE_SECTION_START[] = "*** Mouse Settings ***";
inline constexpr char MOUSE_SECTION_END[] = "*** End Mouse Settings ***";
inline constexpr char HID_SECTION_START[] = "*** HID Touch Device to Monitor Associations ***";
inline constexpr char HID_SECTION_END[] = "*** End HID Touch Device to Monitor Associations ***";
inline constexpr char MONITOR_SECTION_START[] = "*** Monitor Info ***";
inline constexpr char MONITOR_SECTION_END[] = "*** End Monitor Info ***";

inline constexpr char KEYBOARD_PREFIX[] = "Keyboard:";
inline constexpr char ASSIGNED_TO_MOUSE_PREFIX[] = "assigned to mouse:";
inline constexpr char WINDOW_ASSIGNED_LINE[] = "is window-assigned";
inline constexpr char NON_ASSIGNED_LINE[] = "is non-assigned";
inline constexpr char MOUSE_PREFIX[] = "Mouse:";
inline constexpr char SPEED_BENCHMARK_PREFIX[] = "speed benchmark:";
inline constexpr char HID_DEVICE_PREFIX[] = "HID Device:";
inline constexpr char MONITOR_PREFIX[] = "monitor:";

// Values of savedKeyboardAssignments that are not a mouse name.
inline constexpr char ASSIGNMENT_WINDOW[] = "window";
inline constexpr char ASSIGNMENT_NONE[] = "none";

// "on" for the delay gives the default delay.
inline constexpr int32_t DEFAULT_RUNESCAPE_DELAY_MS = DEFAULT_SETTINGS.runescapeModeDelayMs;

// A mouse entry without a "speed benchmark:" line has this benchmark (the writer leaves the
// line out for it).
inline constexpr float UNCALIBRATED_BENCHMARK = 1.0f;
// The reader keeps a written benchmark only strictly between these bounds.
inline constexpr double BENCHMARK_LOWER_BOUND = 0.05;
inline constexpr double BENCHMARK_UPPER_BOUND = 30.0;
// The writer prints six decimals, so benchmarks are held within the values whose printed text
// still lies inside the bounds.
inline constexpr float LOWEST_STORED_BENCHMARK = 0.050001f;
inline constexpr float HIGHEST_STORED_BENCHMARK = 29.999998f;

// The benchmark as it is stored and written, so that what is written reads back: held within
// the stored range; a value that is not a number is uncalibrated.
inline float storableBenchmark(float benchmark) {
    if (std::isnan(benchmark)) {
        return UNCALIBRATED_BENCHMARK;
    }
    return std::fmin(std::fmax(benchmark, LOWEST_STORED_BENCHMARK), HIGHEST_STORED_BENCHMARK);
}

using BoolField = bool SettingsState::*;
using IntField = int32_t SettingsState::*;

// An on/off setting. "on" is taken only while every prerequisite is already true, which is why
// the block is written in this order.
struct OnOffKey {
    const char* key;
    BoolField field;
    BoolField needs[2];      // null when unused
    bool writtenOnlyWhenOn;  // such a line comes after the block's other lines
};

#define NEEDS_NOTHING \
    { nullptr, nullptr }
#define NEEDS(a) \
    { &SettingsState::a, nullptr }
#define NEEDS_BOTH(a, b) \
    { &SettingsState::a, &SettingsState::b }
#define CORVANE_ON_OFF_KEY(name, type, start, key, needs, written) \
    {key, &SettingsState::name, needs, written},
inline constexpr OnOffKey ON_OFF_KEYS[] = {CORVANE_ON_OFF_SETTINGS(CORVANE_ON_OFF_KEY)};
#undef CORVANE_ON_OFF_KEY
#undef NEEDS_NOTHING
#undef NEEDS
#undef NEEDS_BOTH

// A macro key: the character code in decimal, or "OFF" when the macro is disabled. A code
// above 255 read from the file falls back to the default key.
struct MacroKey {
    const char* key;
    IntField code;
    BoolField enabled;
    int32_t fallbackCode;
};

#define CORVANE_MACRO_KEY(name, type, start, key, switchName) \
    {key, &SettingsState::name, &SettingsState::switchName, start},
inline constexpr MacroKey MACRO_KEYS[] = {CORVANE_MACRO_SETTINGS(CORVANE_MACRO_KEY)};
#undef CORVANE_MACRO_KEY
