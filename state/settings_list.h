// Every on/off, number and key setting CONFIG.ini holds, one row each. SettingValues with its
// defaults, the program-wide variables' declarations and definitions
// (state/settings_variables.h), the snapshot and apply, the comparison of two settings states
// and the file keys are all made from these lists, so a new setting is one new row. Plain data.
#pragma once

// When an on/off line is written: every time, or only while the setting is on (such a line
// comes after the block's other lines).
inline constexpr bool WRITTEN_ALWAYS = false;
inline constexpr bool WRITTEN_WHEN_ON = true;

// clang-format off

// ---- on/off settings, written as ON or OFF ----
// X(name, type, default, file key, prerequisites, when written). "on" is read only while every
// prerequisite (NEEDS_NOTHING, NEEDS(a) or NEEDS_BOTH(a, b)) is already on, which is why the
// lines are written in this order.
#define CORVANE_ON_OFF_SETTINGS(X)                                                                                                                                                       \
    X(separateMouseAndTouch,                        bool, true,  "separate_mouse_and_touch",                     NEEDS_NOTHING,                                           WRITTEN_ALWAYS)  \
    X(returnKeyboardFocus,                          bool, true,  "return_keyboard_focus_with_mouse",             NEEDS(separateMouseAndTouch),                            WRITTEN_ALWAYS)  \
    X(dontReturnKeyboardFocusOnPenUpSameScreen,     bool, true,  "dont_return_keyboard_focus_touch_same_window", NEEDS_BOTH(separateMouseAndTouch, returnKeyboardFocus),  WRITTEN_ALWAYS)  \
    X(keyFocusOnPenUp,                              bool, false, "instant_keyboard_return_focus",                NEEDS_BOTH(separateMouseAndTouch, returnKeyboardFocus),  WRITTEN_ALWAYS)  \
    X(confineMouseToCurrentScreen,                  bool, false, "confine_mouse_to_current_screen",              NEEDS_NOTHING,                                           WRITTEN_ALWAYS)  \
    X(openOnCurrentWorkScreen,                      bool, false, "open_on_current_work_screen",                  NEEDS_NOTHING,                                           WRITTEN_ALWAYS)  \
    X(runAtLogon,                                   bool, true,  "run_at_logon",                                 NEEDS_NOTHING,                                           WRITTEN_ALWAYS)  \
    X(checkForUpdates,                              bool, true,  "check_for_updates",                            NEEDS_NOTHING,                                           WRITTEN_ALWAYS)  \
    X(showTrayIconOn,                               bool, true,  "show_tray_icon",                               NEEDS_NOTHING,                                           WRITTEN_ALWAYS)  \
    X(multiMouseEnabled,                            bool, true,  "multi_mouse_enabled",                          NEEDS_NOTHING,                                           WRITTEN_ALWAYS)  \
    X(returnFocusOnMouseChange,                     bool, true,  "return_focus_on_mouse_change",                 NEEDS(multiMouseEnabled),                                WRITTEN_ALWAYS)  \
    X(dontReturnKeyboardFocusOnMouseMoveSameScreen, bool, false, "dont_return_keyboard_focus_mouse_same_window", NEEDS_BOTH(multiMouseEnabled, returnFocusOnMouseChange), WRITTEN_ALWAYS)  \
    X(hideInactiveCursors,                          bool, true,  "hide_inactive_cursors",                        NEEDS(multiMouseEnabled),                                WRITTEN_ALWAYS)  \
    X(multiKeyboardEnabled,                         bool, true,  "multi_keyboard_enabled",                       NEEDS_NOTHING,                                           WRITTEN_ALWAYS)  \
    X(enableLogging,                                bool, false, "enable_logging",                               NEEDS_NOTHING,                                           WRITTEN_ALWAYS)  \
    X(enableWhenMouseBounded,                       bool, false, "enable_when_mouse_bounded",                    NEEDS_NOTHING,                                           WRITTEN_WHEN_ON)

// ---- macro keys: the character code in decimal, or "OFF" while the macro's switch is off ----
// X(name, type, default code, file key, switch). The switch is a row of the list below; a code
// above 255 read from the file falls back to the default code.
#define CORVANE_MACRO_SETTINGS(X)                                                                                   \
    X(screenSwitchMacroIsAltPlus, int32_t, 81 /* Q */, "screen_switch_macro_is_alt_plus",  enableScreenSwitchMacro) \
    X(pauseMacroIsAltShiftPlus,   int32_t, 84 /* T */, "toggle_corvane_macro_is_alt_plus", enablePauseMacro)

// ---- settings without a line of their own, or with a format of their own ----
// X(name, type, default). default_installation_type= holds the first two (absent, CLASSIC or
// MULTI), delay_touchscreen_input_milliseconds= the next two (state/settings_format.h), and
// each macro key's line its switch.
#define CORVANE_OTHER_SETTINGS(X)                   \
    X(foundDefaultInstallationType, bool,    false) \
    X(defaultInstallationMulti,     bool,    false) \
    X(runescapeMode,                bool,    false) \
    X(runescapeModeDelayMs,         int32_t, 50)    \
    X(enableScreenSwitchMacro,      bool,    true)  \
    X(enablePauseMacro,             bool,    true)

// clang-format on

// Every setting, each as X(name, type, default, ...).
#define CORVANE_SETTINGS(X)    \
    CORVANE_ON_OFF_SETTINGS(X) \
    CORVANE_MACRO_SETTINGS(X)  \
    CORVANE_OTHER_SETTINGS(X)
