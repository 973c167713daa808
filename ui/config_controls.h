// What the configuration window's controls show and what using them changes, as plain data:
// the control ids, the settings the window edits, the table that sets the controls from the
// settings, the check-box dependencies, the macro lists and Restore Defaults. Configuration
// thread (the tests call it from theirs).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "state/settings_state.h"

// ---- control ids ----
namespace ConfigId {
constexpr int SEPARATE_MOUSE_AND_TOUCH = 1;
constexpr int RETURN_FOCUS_ON_TOUCH_RELEASE = 2;
constexpr int CONFINE_MOUSE = 3;
constexpr int RESTORE_DEFAULTS = 4;
constexpr int SAVE_AND_CLOSE = 5;
constexpr int SCREEN_SWITCH_MACRO = 6;
constexpr int PAUSE_MACRO = 7;
constexpr int RUN_AT_LOGON = 8;
constexpr int ON_OFF_SWITCH = 9;
constexpr int INSTANT_RETURN_FOCUS = 17;
constexpr int CHECK_FOR_UPDATES = 20;
constexpr int WEB_LINK = 21;
constexpr int VERSION_LINE = 22;
constexpr int SHOW_TRAY_ICON = 27;
constexpr int HEADER_LOGO = 101;
constexpr int HEADER_HAND = 201;
constexpr int PROGRAM_SETTINGS_GROUP = 202;
constexpr int TOUCH_UNLESS_SAME_MONITOR = 205;
constexpr int MULTI_MOUSE = 206;
constexpr int RETURN_FOCUS_ON_MOUSE_MOVE = 207;
constexpr int MOUSE_UNLESS_SAME_MONITOR = 208;
constexpr int HIDE_INACTIVE_POINTERS = 209;
constexpr int MULTI_KEYBOARD = 210;
constexpr int VIEW_KEYBOARD_ASSIGNMENTS = 211;
constexpr int ASSIGN_KEYBOARDS = 212;
constexpr int TOUCHSCREEN_GROUP = 220;
constexpr int MULTI_MOUSE_GROUP = 221;
constexpr int MULTI_KEYBOARD_GROUP = 222;
constexpr int INFO_ABOUT = 223;
constexpr int GENERAL_GROUP = 224;
constexpr int OPEN_ON_CLICKED_MONITOR = 227;
}  // namespace ConfigId

// The settings the window edits (the on/off and number settings of the settings file), with the
// pause flag and the pointer scale that Restore Defaults resets too.
struct ConfigSettings : SettingsState {
    bool programPaused = false;
    float scaleMouseCursor = 1.0f;

    bool operator==(const ConfigSettings& other) const;
};

// The program-wide values the window edits, read and written as one value.
ConfigSettings readConfigSettings();
void writeConfigSettings(const ConfigSettings& settings);

// ---- setting the controls from the settings ----
struct CheckBoxView {
    int id = 0;
    bool checked = false;
    std::optional<bool> enabled;  // empty: left as it is
};
struct ButtonView {
    int id = 0;
    bool enabled = false;
};
struct ConfigControlsView {
    std::vector<CheckBoxView> checkBoxes;
    std::vector<ButtonView> buttons;
    int screenSwitchSelection = 0;
    int pauseSelection = 0;
    bool switchShowsActive = true;
};
ConfigControlsView planGUIControls(const ConfigSettings& settings, bool portableMode);

// ---- using a check box ----
// What the box's use does besides changing settings, for the Win32 side to carry out.
enum class CheckBoxEffect {
    None,
    InstallPlacementHooks,  // after the feature notice
    RemovePlacementHooks,
    ShowTrayIcon,
    RemoveTrayIcon,
    MultiMouseOn,   // register mouse raw input again
    MultiMouseOff,  // hide the ghost pointers, remove mouse raw input
    InstallKeyHook,
    UninstallKeyHook,
};
struct CheckBoxOutcome {
    std::vector<CheckBoxView> boxes;  // boxes set and enabled or disabled, in this order
    std::vector<ButtonView> buttons;
    CheckBoxEffect effect = CheckBoxEffect::None;
};
// Applies the use of check box `id`, ticked after the click, to the settings; an id that is no
// check box changes nothing.
CheckBoxOutcome useCheckBox(int id, bool ticked, ConfigSettings& settings);
// Pairing keyboards with mice needs both multi-device modes on.
bool assignKeyboardsAvailable(const ConfigSettings& settings);
// Whether a pairing may start now. Paused, no keyboard is heard, so a pairing started then could
// never be ended with Escape: it is refused, and the user is told why (the texts below).
enum class PairingStart { Start, RefusedWhilePaused, Unavailable };
PairingStart pairingStart(const ConfigSettings& settings);
extern const char* const PAIRING_WHILE_PAUSED_TEXT;
extern const char* const PAIRING_WHILE_PAUSED_TITLE;

// ---- the macro lists ----
// The items of a list: "None." and one per macro key, prefixed "Alt + " (screen switch) or
// "Alt + Shift + " (on/off).
std::vector<std::string> macroListItems(const std::string& prefix);
extern const char* const SCREEN_SWITCH_PREFIX;
extern const char* const PAUSE_PREFIX;
// A list selection stored in the settings: the key code (0 for "None.") and whether enabled.
void chooseScreenSwitchMacro(int option, ConfigSettings& settings);
void choosePauseMacro(int option, ConfigSettings& settings);

// ---- version texts ----
// "V 2.21" (+ " - an update is available") and the logo's tooltip "v2. 21" for version "221".
std::string versionLine(const std::string& appVersion, bool updateFound, bool checkForUpdates);
std::string versionTooltip(const std::string& appVersion);

// ---- Restore Defaults ----
// The settings after Restore Defaults: the multi-device options follow the installation type,
// run at logon stays off in portable mode, settings the window does not show are kept.
ConfigSettings defaultConfigSettings(const ConfigSettings& current, bool portableMode);
// Answered Yes: the defaults; anything else: the settings as they are.
ConfigSettings settingsAfterRestoreAnswer(bool answeredYes, const ConfigSettings& current,
                                          bool portableMode);
