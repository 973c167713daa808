// The configuration window's rules over plain settings. Configuration thread.
#include "ui/config_controls.h"

#include "support/macro_keys.h"

namespace {

// Ticking sets both the box and its enabling.
CheckBoxView box(int id, bool checked, bool enabled) {
    // Designated initialisers keep the fields matched by name, so reordering CheckBoxView cannot
    // swap checked and enabled.
    return CheckBoxView{.id = id, .checked = checked, .enabled = enabled};
}

}  // namespace

// These prefixes are passed to macroListItems to build the two lists' item texts.
const char* const SCREEN_SWITCH_PREFIX = "Alt + ";
const char* const PAUSE_PREFIX = "Alt + Shift + ";

// The base part compares the file settings; the pointer scale is compared as an exact float.
bool ConfigSettings::operator==(const ConfigSettings& other) const {
    return static_cast<const SettingsState&>(*this) == other &&
           programPaused == other.programPaused && scaleMouseCursor == other.scaleMouseCursor;
}

// Each entry's third value is the enabling: empty leaves the control as it is, and a dependent box
// is enabled by its parent's setting value, not by the parent's own enabling. E.g.
// INSTANT_RETURN_FOCUS follows returnKeyboardFocus, which itself is enabled only while
// separateMouseAndTouch is set.
ConfigControlsView planGUIControls(const ConfigSettings& s, bool portableMode) {
    using namespace ConfigId;
    ConfigControlsView view;
    // One shared "always enabled" value for the boxes that depend on no other setting.
    std::optional<bool> always = true;
    view.checkBoxes = {
        {RUN_AT_LOGON, s.runAtLogon, portableMode ? std::optional<bool>(false) : std::nullopt},
        {SEPARATE_MOUSE_AND_TOUCH, s.separateMouseAndTouch, always},
        {RETURN_FOCUS_ON_TOUCH_RELEASE, s.returnKeyboardFocus, s.separateMouseAndTouch},
        {TOUCH_UNLESS_SAME_MONITOR, s.dontReturnKeyboardFocusOnPenUpSameScreen,
         s.returnKeyboardFocus},
        {INSTANT_RETURN_FOCUS, s.keyFocusOnPenUp, s.returnKeyboardFocus},
        {CONFINE_MOUSE, s.confineMouseToCurrentScreen, always},
        {OPEN_ON_CLICKED_MONITOR, s.openOnCurrentWorkScreen, always},
        {CHECK_FOR_UPDATES, s.checkForUpdates, always},
        {SHOW_TRAY_ICON, s.showTrayIconOn, always},
        {MULTI_MOUSE, s.multiMouseEnabled, always},
        {RETURN_FOCUS_ON_MOUSE_MOVE, s.returnFocusOnMouseChange, s.multiMouseEnabled},
        {MOUSE_UNLESS_SAME_MONITOR, s.dontReturnKeyboardFocusOnMouseMoveSameScreen,
         s.returnFocusOnMouseChange},
        {HIDE_INACTIVE_POINTERS, s.hideInactiveCursors, s.multiMouseEnabled},
        {MULTI_KEYBOARD, s.multiKeyboardEnabled, always},
    };
    view.buttons = {
        {VIEW_KEYBOARD_ASSIGNMENTS, s.multiKeyboardEnabled},
        {ASSIGN_KEYBOARDS, assignKeyboardsAvailable(s)},
    };
    // The selection is the list index, where 0 is the "None." item that macroListItems puts first;
    // a disabled macro shows 0 whatever key is stored.
    view.screenSwitchSelection =
        s.enableScreenSwitchMacro ? getComboOptionFromKeycode(s.screenSwitchMacroIsAltPlus) : 0;
    view.pauseSelection =
        s.enablePauseMacro ? getComboOptionFromKeycode(s.pauseMacroIsAltShiftPlus) : 0;
    // The switch shows active exactly when the program is not paused.
    view.switchShowsActive = !s.programPaused;
    return view;
}

bool assignKeyboardsAvailable(const ConfigSettings& settings) {
    return settings.multiKeyboardEnabled && settings.multiMouseEnabled;
}

const char* const PAIRING_WHILE_PAUSED_TEXT =
    "Keyboards cannot be assigned while Corvane is disabled.\n\nSwitch Corvane on first, then "
    "assign your keyboards.";
const char* const PAIRING_WHILE_PAUSED_TITLE = "Assign Keyboards";

// Paused is checked first, so a paused program with multi-keyboard off gives RefusedWhilePaused
// and the user is told why, not Unavailable.
PairingStart pairingStart(const ConfigSettings& settings) {
    if (settings.programPaused) {
        return PairingStart::RefusedWhilePaused;
    }
    return assignKeyboardsAvailable(settings) ? PairingStart::Start : PairingStart::Unavailable;
}

// Parent boxes also reset their dependents' settings and report the boxes to redraw; leaf boxes
// only store their own flag and return an empty outcome.
CheckBoxOutcome useCheckBox(int id, bool ticked, ConfigSettings& s) {
    using namespace ConfigId;
    CheckBoxOutcome out;
    switch (id) {
        case SEPARATE_MOUSE_AND_TOUCH:
            s.separateMouseAndTouch = ticked;
            s.returnKeyboardFocus = ticked;
            // Instant return is cleared whichever way the box goes, so re-ticking the parent never
            // restores it; e.g. ticking gives return focus on, same-monitor exception on, instant
            // off, all three enabled.
            s.keyFocusOnPenUp = false;
            s.dontReturnKeyboardFocusOnPenUpSameScreen = ticked;
            out.boxes = {box(RETURN_FOCUS_ON_TOUCH_RELEASE, ticked, ticked),
                         box(INSTANT_RETURN_FOCUS, false, ticked),
                         box(TOUCH_UNLESS_SAME_MONITOR, ticked, ticked)};
            break;
        case RETURN_FOCUS_ON_TOUCH_RELEASE:
            s.keyFocusOnPenUp = false;
            s.returnKeyboardFocus = ticked;
            s.dontReturnKeyboardFocusOnPenUpSameScreen = ticked;
            out.boxes = {box(INSTANT_RETURN_FOCUS, false, ticked),
                         box(TOUCH_UNLESS_SAME_MONITOR, ticked, ticked)};
            break;
        case TOUCH_UNLESS_SAME_MONITOR:
            s.dontReturnKeyboardFocusOnPenUpSameScreen = ticked;
            break;
        case INSTANT_RETURN_FOCUS:
            s.keyFocusOnPenUp = ticked;
            break;
        case CONFINE_MOUSE:
            s.confineMouseToCurrentScreen = ticked;
            break;
        case OPEN_ON_CLICKED_MONITOR:
            s.openOnCurrentWorkScreen = ticked;
            // The hooks themselves are not touched here; the Win32 side acts on the effect.
            out.effect = ticked ? CheckBoxEffect::InstallPlacementHooks
                                : CheckBoxEffect::RemovePlacementHooks;
            break;
        case RUN_AT_LOGON:
            s.runAtLogon = ticked;
            break;
        case CHECK_FOR_UPDATES:
            s.checkForUpdates = ticked;
            break;
        case SHOW_TRAY_ICON:
            s.showTrayIconOn = ticked;
            out.effect = ticked ? CheckBoxEffect::ShowTrayIcon : CheckBoxEffect::RemoveTrayIcon;
            break;
        // The dependent mouse boxes follow the tick, while the same-monitor exception is always
        // cleared.
        case MULTI_MOUSE:
            s.multiMouseEnabled = ticked;
            s.returnFocusOnMouseChange = ticked;
            s.hideInactiveCursors = ticked;
            s.dontReturnKeyboardFocusOnMouseMoveSameScreen = false;
            out.boxes = {box(RETURN_FOCUS_ON_MOUSE_MOVE, ticked, ticked),
                         box(HIDE_INACTIVE_POINTERS, ticked, ticked),
                         box(MOUSE_UNLESS_SAME_MONITOR, false, ticked)};
            // Computed after multiMouseEnabled is stored above, so the Assign button reflects the
            // new state.
            out.buttons = {{ASSIGN_KEYBOARDS, assignKeyboardsAvailable(s)}};
            out.effect = ticked ? CheckBoxEffect::MultiMouseOn : CheckBoxEffect::MultiMouseOff;
            break;
        case RETURN_FOCUS_ON_MOUSE_MOVE:
            s.dontReturnKeyboardFocusOnMouseMoveSameScreen = false;
            s.returnFocusOnMouseChange = ticked;
            out.boxes = {box(MOUSE_UNLESS_SAME_MONITOR, false, ticked)};
            break;
        case MOUSE_UNLESS_SAME_MONITOR:
            s.dontReturnKeyboardFocusOnMouseMoveSameScreen = ticked;
            break;
        case HIDE_INACTIVE_POINTERS:
            s.hideInactiveCursors = ticked;
            break;
        // The Assign button needs both modes, so it is recomputed from the updated settings here
        // too.
        case MULTI_KEYBOARD:
            s.multiKeyboardEnabled = ticked;
            out.buttons = {{VIEW_KEYBOARD_ASSIGNMENTS, ticked},
                           {ASSIGN_KEYBOARDS, assignKeyboardsAvailable(s)}};
            out.effect = ticked ? CheckBoxEffect::InstallKeyHook : CheckBoxEffect::UninstallKeyHook;
            break;
        // An id that is not a check box leaves the settings alone and returns an outcome with no
        // boxes, no buttons and no effect.
        default:
            break;
    }
    return out;
}

// Item i stands for combo option i, so the list index and the option numbers used by the choose
// functions agree; each macro item is the prefix plus one character from the key code.
std::vector<std::string> macroListItems(const std::string& prefix) {
    std::vector<std::string> items{"None."};
    for (int32_t option = 1; option < MACRO_KEY_CHOICES; ++option) {
        items.push_back(prefix + static_cast<char>(getKeycodeFromComboOption(option)));
    }
    return items;
}

void chooseScreenSwitchMacro(int option, ConfigSettings& settings) {
    // Option 0 means "None.", which turns the macro off; any other option turns it on.
    settings.enableScreenSwitchMacro = option != 0;
    settings.screenSwitchMacroIsAltPlus = getKeycodeFromComboOption(option);
}

void choosePauseMacro(int option, ConfigSettings& settings) {
    settings.enablePauseMacro = option != 0;
    settings.pauseMacroIsAltShiftPlus = getKeycodeFromComboOption(option);
}

std::string versionLine(const std::string& appVersion, bool updateFound, bool checkForUpdates) {
    // The first character of the version is dropped: "221" gives "V 2.21", and an empty version
    // gives "V 2.".
    std::string line = "V 2." + (appVersion.empty() ? std::string() : appVersion.substr(1));
    // The update note shows only while update checks are also enabled.
    if (updateFound && checkForUpdates) {
        line += " - an update is available";
    }
    return line;
}

std::string versionTooltip(const std::string& appVersion) {
    // "221" gives "v2. 21"; note the space, unlike versionLine.
    return "v2. " + (appVersion.empty() ? std::string() : appVersion.substr(1));
}

ConfigSettings defaultConfigSettings(const ConfigSettings& current, bool portableMode) {
    // Starts from the current settings, so every field not reset below keeps its value.
    ConfigSettings s = current;
    // The multi-device options all take the installation type, so a multi installation restores
    // with all four on.
    const bool multi = current.defaultInstallationMulti;
    s.separateMouseAndTouch = true;
    s.returnKeyboardFocus = true;
    s.dontReturnKeyboardFocusOnPenUpSameScreen = true;
    s.keyFocusOnPenUp = false;
    s.confineMouseToCurrentScreen = false;
    s.screenSwitchMacroIsAltPlus = 'Q';
    s.pauseMacroIsAltShiftPlus = 'T';
    s.checkForUpdates = true;
    s.showTrayIconOn = true;
    s.enableScreenSwitchMacro = true;
    s.enablePauseMacro = true;
    // Restore Defaults also switches the program back on.
    s.programPaused = false;
    s.runescapeMode = false;
    s.enableWhenMouseBounded = false;
    s.openOnCurrentWorkScreen = false;
    s.dontReturnKeyboardFocusOnMouseMoveSameScreen = false;
    // Run at logon defaults on only outside portable mode.
    s.runAtLogon = !portableMode;
    s.multiMouseEnabled = multi;
    s.returnFocusOnMouseChange = multi;
    s.hideInactiveCursors = multi;
    s.multiKeyboardEnabled = multi;
    s.scaleMouseCursor = 1.0f;
    return s;
}

ConfigSettings settingsAfterRestoreAnswer(bool answeredYes, const ConfigSettings& current,
                                          bool portableMode) {
    return answeredYes ? defaultConfigSettings(current, portableMode) : current;
}
