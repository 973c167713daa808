/*
 * Checks the logic behind the configuration window. planGUIControls turns settings into check-box,
 * button and list states. useCheckBox applies one click and reports which dependent boxes and
 * buttons change and what side effect the caller must run. Further helpers map list indices to
 * macro keys, build the version texts, give the settings after the Restore Defaults answer, and
 * decide whether keyboard pairing may start. Each test starts from a default-constructed
 * ConfigSettings and changes only the fields it needs, so the defaults are part of every
 * expectation.
 */
#include "ui/config_controls.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "state/globals.h"
#include "tests/state/settings_fixtures.h"

namespace {

using namespace ConfigId;

// Returns a pointer into the given vector, valid only while that vector lives, or null when no box
// has the id; the caller asserts against null.
const CheckBoxView* findBox(const std::vector<CheckBoxView>& boxes, int id) {
    for (const CheckBoxView& box : boxes) {
        if (box.id == id) {
            return &box;
        }
    }
    return nullptr;
}

// Returns nullopt when the button is absent, so comparing the result with a bool fails instead of
// passing silently.
std::optional<bool> buttonEnabled(const std::vector<ButtonView>& buttons, int id) {
    for (const ButtonView& button : buttons) {
        if (button.id == id) {
            return button.enabled;
        }
    }
    return std::nullopt;
}

// ---- setting the controls from the settings ----

struct ViewRow {
    const char* name;
    // Applied to a default ConfigSettings before planning.
    std::function<void(ConfigSettings&)> settings;
    // Passed as the portable flag to planGUIControls.
    bool portable = false;
    int id;
    bool checked;
    // nullopt expects the plan to leave the box's enabling untouched rather than set it either
    // way.
    std::optional<bool> enabled = std::nullopt;
};

class ControlsFromSettings : public ::testing::TestWithParam<ViewRow> {};

TEST_P(ControlsFromSettings, ShowTheSettingAndItsEnabling) {
    const ViewRow& row = GetParam();
    ConfigSettings settings;
    row.settings(settings);
    const ConfigControlsView view = planGUIControls(settings, row.portable);
    // Only the row's own box is checked; the other boxes in the view are ignored.
    const CheckBoxView* box = findBox(view.checkBoxes, row.id);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->checked, row.checked);
    EXPECT_EQ(box->enabled, row.enabled);
}

// Leaves the defaults as they are. The defaults have Run at logon ticked, hence checked true in
// the first two rows.
const auto keep = [](ConfigSettings&) {};

// The last argument turns each row's name into its test name, so names must be unique and valid as
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlsFromSettings,
    ::testing::Values(
        ViewRow{.name = "RunAtLogonEnablingLeftAlone",
                .settings = keep,
                .id = RUN_AT_LOGON,
                .checked = true,
                .enabled = std::nullopt},
        ViewRow{.name = "RunAtLogonDisabledWhenPortable",
                .settings = keep,
                .portable = true,
                .id = RUN_AT_LOGON,
                .checked = true,
                .enabled = false},
        ViewRow{.name = "TouchReturnFollowsSeparate",
                .settings = [](ConfigSettings& s) { s.separateMouseAndTouch = false; },
                .id = RETURN_FOCUS_ON_TOUCH_RELEASE,
                .checked = true,
                .enabled = false},
        ViewRow{.name = "TouchSameMonitorFollowsReturnOnly",
                .settings =
                    [](ConfigSettings& s) {
                        // The same-monitor box stays enabled with Separate off because it follows
                        // only the return setting. It shows ticked because its setting is on by
                        // default.
                        s.separateMouseAndTouch = false;
                        s.returnKeyboardFocus = true;
                    },
                .id = TOUCH_UNLESS_SAME_MONITOR,
                .checked = true,
                .enabled = true},
        ViewRow{.name = "InstantReturnFollowsReturn",
                .settings =
                    [](ConfigSettings& s) {
                        // Instant return shows its own ticked setting but is disabled because
                        // return on touch release is off.
                        s.returnKeyboardFocus = false;
                        s.keyFocusOnPenUp = true;
                    },
                .id = INSTANT_RETURN_FOCUS,
                .checked = true,
                .enabled = false},
        ViewRow{.name = "MouseMoveReturnFollowsMultiMouse",
                .settings = [](ConfigSettings& s) { s.multiMouseEnabled = false; },
                .id = RETURN_FOCUS_ON_MOUSE_MOVE,
                .checked = true,
                .enabled = false},
        ViewRow{.name = "MouseSameMonitorFollowsMouseMoveReturn",
                .settings =
                    [](ConfigSettings& s) {
                        // The same-monitor box still shows its ticked setting while greyed out,
                        // because return on mouse move is off.
                        s.returnFocusOnMouseChange = false;
                        s.dontReturnKeyboardFocusOnMouseMoveSameScreen = true;
                    },
                .id = MOUSE_UNLESS_SAME_MONITOR,
                .checked = true,
                .enabled = false},
        ViewRow{.name = "HidePointersFollowsMultiMouse",
                .settings =
                    [](ConfigSettings& s) {
                        // Here both the setting and its enabling are off, so the box is unticked
                        // and disabled.
                        s.multiMouseEnabled = false;
                        s.hideInactiveCursors = false;
                    },
                .id = HIDE_INACTIVE_POINTERS,
                .checked = false,
                .enabled = false},
        ViewRow{.name = "OpenOnClickedMonitorAlwaysEnabled",
                .settings = [](ConfigSettings& s) { s.openOnCurrentWorkScreen = true; },
                .id = OPEN_ON_CLICKED_MONITOR,
                .checked = true,
                .enabled = true},
        ViewRow{.name = "TrayIconAlwaysEnabled",
                .settings = [](ConfigSettings& s) { s.showTrayIconOn = false; },
                .id = SHOW_TRAY_ICON,
                .checked = false,
                .enabled = true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ButtonRow {
    bool multiMouse;
    bool multiKeyboard;
    bool viewEnabled;
    bool assignEnabled;
};

// View keyboard assignments needs only Multi-Keyboard, while Assign keyboards needs both modes, as
// the three rows show.
TEST(ControlsFromSettings, PairingButtonsNeedTheirModes) {
    for (const ButtonRow& row : {
             ButtonRow{.multiMouse = true,
            .multiKeyboard = true,
            .viewEnabled = true,
            .assignEnabled = true},
             ButtonRow{.multiMouse = false,
             .multiKeyboard = true,
             .viewEnabled = true,
             .assignEnabled = false},
             ButtonRow{.multiMouse = true,
             .multiKeyboard = false,
             .viewEnabled = false,
             .assignEnabled = false},
         }) {
        ConfigSettings settings;
        settings.multiMouseEnabled = row.multiMouse;
        settings.multiKeyboardEnabled = row.multiKeyboard;
        const ConfigControlsView view = planGUIControls(settings, false);
        // buttonEnabled yields an optional, so a missing button fails this comparison.
        EXPECT_EQ(buttonEnabled(view.buttons, VIEW_KEYBOARD_ASSIGNMENTS), row.viewEnabled);
        EXPECT_EQ(buttonEnabled(view.buttons, ASSIGN_KEYBOARDS), row.assignEnabled);
    }
}

TEST(ControlsFromSettings, ListsShowTheMacroKeyOrNoneAndTheSwitchThePause) {
    ConfigSettings settings;
    settings.screenSwitchMacroIsAltPlus = 'Q';
    settings.pauseMacroIsAltShiftPlus = 'T';
    settings.programPaused = true;
    ConfigControlsView view = planGUIControls(settings, false);
    // A letter's list index follows the alphabet from A at 1, so Q gives 17 and T gives 20. Index
    // 0 is "None.".
    EXPECT_EQ(view.screenSwitchSelection, 17);
    EXPECT_EQ(view.pauseSelection, 20);
    // A paused program makes the switch show as not active.
    EXPECT_FALSE(view.switchShowsActive);
    settings.enableScreenSwitchMacro = false;
    settings.enablePauseMacro = false;
    view = planGUIControls(settings, false);
    // With a macro disabled, its list shows "None." whatever key is stored.
    EXPECT_EQ(view.screenSwitchSelection, 0);
    EXPECT_EQ(view.pauseSelection, 0);
}

// ---- the check-box dependencies ----

struct ClickRow {
    const char* name;
    // Applied to default settings before the click.
    std::function<void(ConfigSettings&)> before;
    int id;
    bool ticked;
    // Must hold for the settings after the click.
    std::function<bool(const ConfigSettings&)> settingsAfter;
    // The dependent boxes the outcome must list, in this order; empty means none may be reported.
    std::vector<CheckBoxView> boxes = {};
    std::vector<ButtonView> buttons = {};
    // The side effect the caller must run after the click, or None when the click needs no
    // follow-up.
    CheckBoxEffect effect = CheckBoxEffect::None;
};

class CheckBoxUse : public ::testing::TestWithParam<ClickRow> {};

// Each row gives the settings before the click, the clicked id and tick state, a check on the
// settings after, and the exact boxes, buttons and effect. An id that is not a check box, such as
// SAVE_AND_CLOSE, must change nothing and report nothing.
TEST_P(CheckBoxUse, ChangesSettingsAndDependentBoxes) {
    const ClickRow& row = GetParam();
    ConfigSettings settings;
    row.before(settings);
    const CheckBoxOutcome outcome = useCheckBox(row.id, row.ticked, settings);
    EXPECT_TRUE(row.settingsAfter(settings));
    // The sizes are asserted first, so the index loop never reads past the outcome's vectors.
    ASSERT_EQ(outcome.boxes.size(), row.boxes.size());
    for (size_t i = 0; i < row.boxes.size(); ++i) {
        EXPECT_EQ(outcome.boxes[i].id, row.boxes[i].id);
        EXPECT_EQ(outcome.boxes[i].checked, row.boxes[i].checked) << row.boxes[i].id;
        EXPECT_EQ(outcome.boxes[i].enabled, row.boxes[i].enabled) << row.boxes[i].id;
    }
    ASSERT_EQ(outcome.buttons.size(), row.buttons.size());
    for (size_t i = 0; i < row.buttons.size(); ++i) {
        EXPECT_EQ(outcome.buttons[i].id, row.buttons[i].id);
        EXPECT_EQ(outcome.buttons[i].enabled, row.buttons[i].enabled);
    }
    EXPECT_EQ(outcome.effect, row.effect);
}

// Shorthands for the three box states that the outcomes report.
CheckBoxView on(int id) {
    return {.id = id, .checked = true, .enabled = true};
}
CheckBoxView enabledOff(int id) {
    return {.id = id, .checked = false, .enabled = true};
}
CheckBoxView disabledOff(int id) {
    return {.id = id, .checked = false, .enabled = false};
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckBoxUse,
    ::testing::Values(
        ClickRow{
            .name = "UntickSeparateClearsTheTouchOptions",
            .before = keep,
            .id = SEPARATE_MOUSE_AND_TOUCH,
            .ticked = false,
            .settingsAfter =
                [](const ConfigSettings& s) {
                    // Unticking Separate clears all three touch settings and disables their boxes.
                    return !s.separateMouseAndTouch && !s.returnKeyboardFocus &&
                           !s.keyFocusOnPenUp && !s.dontReturnKeyboardFocusOnPenUpSameScreen;
                },
            .boxes = {disabledOff(RETURN_FOCUS_ON_TOUCH_RELEASE), disabledOff(INSTANT_RETURN_FOCUS),
                      disabledOff(TOUCH_UNLESS_SAME_MONITOR)}},
        ClickRow{.name = "TickSeparateTicksReturnAndSameMonitorNotInstant",
                 .before = [](ConfigSettings& s) { s.keyFocusOnPenUp = true; },
                 .id = SEPARATE_MOUSE_AND_TOUCH,
                 .ticked = true,
                 .settingsAfter =
                     [](const ConfigSettings& s) {
                         // Ticking Separate turns on return and same-monitor. It clears instant
                         // return even though that was on before.
                         return s.separateMouseAndTouch && s.returnKeyboardFocus &&
                                !s.keyFocusOnPenUp && s.dontReturnKeyboardFocusOnPenUpSameScreen;
                     },
                 .boxes = {on(RETURN_FOCUS_ON_TOUCH_RELEASE), enabledOff(INSTANT_RETURN_FOCUS),
                           on(TOUCH_UNLESS_SAME_MONITOR)}},
        ClickRow{.name = "ReTickTouchReturnLeavesSameMonitorOn",
                 .before = [](ConfigSettings& s) { s.returnKeyboardFocus = false; },
                 .id = RETURN_FOCUS_ON_TOUCH_RELEASE,
                 .ticked = true,
                 .settingsAfter =
                     [](const ConfigSettings& s) {
                         // The same-monitor setting was left on by default, so re-ticking return
                         // shows it ticked at once. Instant return is reported enabled but off.
                         return s.returnKeyboardFocus && s.dontReturnKeyboardFocusOnPenUpSameScreen;
                     },
                 .boxes = {enabledOff(INSTANT_RETURN_FOCUS), on(TOUCH_UNLESS_SAME_MONITOR)}},
        ClickRow{
            .name = "UntickMultiMouseClearsItsOptionsAndPairing",
            .before = keep,
            .id = MULTI_MOUSE,
            .ticked = false,
            .settingsAfter =
                [](const ConfigSettings& s) {
                    // Turning Multi-Mouse off clears its three dependent settings, greys out the
                    // Assign button and asks the caller for the MultiMouseOff effect.
                    return !s.multiMouseEnabled && !s.returnFocusOnMouseChange &&
                           !s.hideInactiveCursors &&
                           !s.dontReturnKeyboardFocusOnMouseMoveSameScreen;
                },
            .boxes = {disabledOff(RETURN_FOCUS_ON_MOUSE_MOVE), disabledOff(HIDE_INACTIVE_POINTERS),
                      disabledOff(MOUSE_UNLESS_SAME_MONITOR)},
            .buttons = {{ASSIGN_KEYBOARDS, false}},
            .effect = CheckBoxEffect::MultiMouseOff},
        ClickRow{.name = "TickMultiMouseWithoutMultiKeyboardLeavesPairingOff",
                 .before =
                     [](ConfigSettings& s) {
                         // Both modes start off, so ticking Multi-Mouse alone leaves the Assign
                         // button disabled. Its two main options come back ticked, and the
                         // same-monitor option only becomes available.
                         s.multiMouseEnabled = false;
                         s.multiKeyboardEnabled = false;
                     },
                 .id = MULTI_MOUSE,
                 .ticked = true,
                 .settingsAfter =
                     [](const ConfigSettings& s) {
                         return s.multiMouseEnabled && s.returnFocusOnMouseChange &&
                                s.hideInactiveCursors;
                     },
                 .boxes = {on(RETURN_FOCUS_ON_MOUSE_MOVE), on(HIDE_INACTIVE_POINTERS),
                           enabledOff(MOUSE_UNLESS_SAME_MONITOR)},
                 .buttons = {{ASSIGN_KEYBOARDS, false}},
                 .effect = CheckBoxEffect::MultiMouseOn},
        ClickRow{
            .name = "UntickMouseMoveReturnClearsSameMonitor",
            .before =
                [](ConfigSettings& s) { s.dontReturnKeyboardFocusOnMouseMoveSameScreen = true; },
            .id = RETURN_FOCUS_ON_MOUSE_MOVE,
            .ticked = false,
            .settingsAfter =
                [](const ConfigSettings& s) {
                    // Only the same-monitor box depends on return on mouse move, and it is cleared
                    // as well as disabled.
                    return !s.returnFocusOnMouseChange &&
                           !s.dontReturnKeyboardFocusOnMouseMoveSameScreen;
                },
            .boxes = {disabledOff(MOUSE_UNLESS_SAME_MONITOR)}},
        ClickRow{.name = "TickMultiKeyboardEnablesPairingWithMultiMouse",
                 .before = [](ConfigSettings& s) { s.multiKeyboardEnabled = false; },
                 .id = MULTI_KEYBOARD,
                 .ticked = true,
                 .settingsAfter = [](const ConfigSettings& s) { return s.multiKeyboardEnabled; },
                 .buttons = {{VIEW_KEYBOARD_ASSIGNMENTS, true}, {ASSIGN_KEYBOARDS, true}},
                 .effect = CheckBoxEffect::InstallKeyHook},
        ClickRow{.name = "UntickMultiKeyboardDisablesBothButtons",
                 .before = keep,
                 .id = MULTI_KEYBOARD,
                 .ticked = false,
                 .settingsAfter = [](const ConfigSettings& s) { return !s.multiKeyboardEnabled; },
                 .buttons = {{VIEW_KEYBOARD_ASSIGNMENTS, false}, {ASSIGN_KEYBOARDS, false}},
                 .effect = CheckBoxEffect::UninstallKeyHook},
        ClickRow{.name = "OpenOnClickedMonitorInstallsPlacementHooks",
                 .before = keep,
                 .id = OPEN_ON_CLICKED_MONITOR,
                 .ticked = true,
                 .settingsAfter = [](const ConfigSettings& s) { return s.openOnCurrentWorkScreen; },
                 .effect = CheckBoxEffect::InstallPlacementHooks},
        ClickRow{.name = "TrayIconOffRemovesTheIcon",
                 .before = keep,
                 .id = SHOW_TRAY_ICON,
                 .ticked = false,
                 .settingsAfter = [](const ConfigSettings& s) { return !s.showTrayIconOn; },
                 .effect = CheckBoxEffect::RemoveTrayIcon},
        ClickRow{.name = "AButtonIdChangesNothing",
                 .before = keep,
                 .id = SAVE_AND_CLOSE,
                 .ticked = true,
                 .settingsAfter = [](const ConfigSettings& s) { return s == ConfigSettings{}; }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the macro lists ----

TEST(MacroLists, ItemsAreNoneThenTheKeysWithTheirPrefix) {
    const std::vector<std::string> screenSwitch = macroListItems(SCREEN_SWITCH_PREFIX);
    const std::vector<std::string> onOff = macroListItems(PAUSE_PREFIX);
    // Each list holds "None." plus 47 key entries.
    ASSERT_EQ(screenSwitch.size(), 48u);
    ASSERT_EQ(onOff.size(), 48u);
    EXPECT_EQ(screenSwitch[0], "None.");
    EXPECT_EQ(screenSwitch[1], "Alt + A");
    EXPECT_EQ(screenSwitch[17], "Alt + Q");
    // The pause list carries the Alt + Shift prefix but uses the same key order.
    EXPECT_EQ(onOff[20], "Alt + Shift + T");
    // Index 36 holds the digit 0, and the last index, 47, holds the slash.
    EXPECT_EQ(screenSwitch[36], "Alt + 0");
    EXPECT_EQ(screenSwitch[47], "Alt + /");
}

TEST(MacroLists, ChoosingStoresTheKeyCodeAndNoneDisables) {
    ConfigSettings settings;
    // Choosing index 20 stores 'T' and enables the macro. The pause list uses the same indices, so
    // 17 stores 'Q'.
    chooseScreenSwitchMacro(20, settings);
    choosePauseMacro(17, settings);
    EXPECT_TRUE(settings.enableScreenSwitchMacro);
    EXPECT_EQ(settings.screenSwitchMacroIsAltPlus, 'T');
    EXPECT_EQ(settings.pauseMacroIsAltShiftPlus, 'Q');
    // Index 0 disables the macro and zeroes its stored key.
    chooseScreenSwitchMacro(0, settings);
    EXPECT_FALSE(settings.enableScreenSwitchMacro);
    EXPECT_EQ(settings.screenSwitchMacroIsAltPlus, 0);
}

TEST(VersionTexts, LineAndTooltipFromTheVersion) {
    // "221" becomes V 2.21, and the update note appears only when both flags are true.
    EXPECT_EQ(versionLine("221", false, true), "V 2.21");
    EXPECT_EQ(versionLine("221", true, false), "V 2.21");
    EXPECT_EQ(versionLine("221", true, true), "V 2.21 - an update is available");
    // The tooltip writes the same version differently, with a lower-case v and a space after the
    // point.
    EXPECT_EQ(versionTooltip("221"), "v2. 21");
}

// ---- Restore Defaults ----

// A classic installation with most settings away from their defaults, every section filled,
// the program paused and a large pointer.
ConfigSettings everythingChanged() {
    ConfigSettings s;
    // ConfigSettings derives from SettingsState, so this assigns the fixture's full state to the
    // base part only. The window-only fields keep their defaults until the lines below change
    // them.
    static_cast<SettingsState&>(s) = fixtures::fullState();
    s.defaultInstallationMulti = false;
    s.separateMouseAndTouch = false;
    s.screenSwitchMacroIsAltPlus = 'Z';
    s.enablePauseMacro = false;
    s.enableWhenMouseBounded = true;
    s.programPaused = true;
    s.scaleMouseCursor = 2.5f;
    return s;
}

TEST(RestoreDefaults, AnsweredNoChangesNothing) {
    const ConfigSettings current = everythingChanged();
    // Answering no returns the current settings unchanged.
    EXPECT_EQ(settingsAfterRestoreAnswer(false, current, false), current);
}

TEST(RestoreDefaults, AnsweredYesGivesTheDefaults) {
    // everythingChanged is a classic installation, so the restored defaults have the multi-device
    // modes off.
    const ConfigSettings after = settingsAfterRestoreAnswer(true, everythingChanged(), false);
    // The start values; what the window does not show is kept.
    const SettingsState kept = fixtures::fullState();
    ConfigSettings expected;
    // Restoring marks the installation type as found.
    expected.foundDefaultInstallationType = true;
    // Settings the window does not show survive the restore, so they are copied from the fixture.
    expected.enableLogging = kept.enableLogging;
    expected.runescapeModeDelayMs = kept.runescapeModeDelayMs;
    expected.savedKeyboardAssignments = kept.savedKeyboardAssignments;
    expected.lastSavedMouseBenchmarks = kept.lastSavedMouseBenchmarks;
    expected.mouseResidesOnMonitor = kept.mouseResidesOnMonitor;
    expected.hidDeviceDescriptionToMonitorDescriptionMap =
        kept.hidDeviceDescriptionToMonitorDescriptionMap;
    expected.monitorOrdering = kept.monitorOrdering;
    // The multi-device modes and two of their options are set off explicitly, since a classic
    // installation restores them off.
    expected.multiMouseEnabled = false;
    expected.returnFocusOnMouseChange = false;
    expected.hideInactiveCursors = false;
    expected.multiKeyboardEnabled = false;
    EXPECT_EQ(after, expected);
    EXPECT_EQ(after.screenSwitchMacroIsAltPlus, 81);
    EXPECT_EQ(after.pauseMacroIsAltShiftPlus, 84);
    // Restoring also unpauses the program and, when not portable, ticks Run at logon.
    EXPECT_FALSE(after.programPaused);
    EXPECT_TRUE(after.runAtLogon);
}

TEST(RestoreDefaults, MultipleDevicesInstallationTurnsTheMultiModesOn) {
    ConfigSettings multi = everythingChanged();
    multi.defaultInstallationMulti = true;
    const ConfigSettings after = settingsAfterRestoreAnswer(true, multi, false);
    EXPECT_TRUE(after.multiMouseEnabled);
    EXPECT_TRUE(after.returnFocusOnMouseChange);
    EXPECT_TRUE(after.hideInactiveCursors);
    EXPECT_TRUE(after.multiKeyboardEnabled);
    // Even in the multiple-devices case, the mouse-move same-monitor option is restored off.
    EXPECT_FALSE(after.dontReturnKeyboardFocusOnMouseMoveSameScreen);
}

TEST(RestoreDefaults, PortableForcesRunAtLogonOff) {
    ConfigSettings current;
    current.runAtLogon = true;
    // The portable flag overrides both the current and the default Run at logon.
    EXPECT_FALSE(settingsAfterRestoreAnswer(true, current, true).runAtLogon);
}

struct PairingRow {
    const char* name;
    bool paused;
    bool multiMouse;
    bool multiKeyboard;
    PairingStart expected;
};

TEST(AssignKeyboards, StartsOnlyWhileRunningWithBothMultiDeviceModesAndSaysWhyWhilePaused) {
    // Pausing is checked before the modes: a paused program gets the explanation even when a mode
    // is missing.
    const PairingRow rows[] = {
        {.name = "running, both modes",
         .paused = false,
         .multiMouse = true,
         .multiKeyboard = true,
         .expected = PairingStart::Start},
        {.name = "paused, both modes",
         .paused = true,
         .multiMouse = true,
         .multiKeyboard = true,
         .expected = PairingStart::RefusedWhilePaused},
        {.name = "paused, no multi keyboard",
         .paused = true,
         .multiMouse = true,
         .multiKeyboard = false,
         .expected = PairingStart::RefusedWhilePaused},
        {.name = "running, no multi mouse",
         .paused = false,
         .multiMouse = false,
         .multiKeyboard = true,
         .expected = PairingStart::Unavailable},
        {.name = "running, no multi keyboard",
         .paused = false,
         .multiMouse = true,
         .multiKeyboard = false,
         .expected = PairingStart::Unavailable},
    };
    for (const PairingRow& row : rows) {
        ConfigSettings settings;
        settings.programPaused = row.paused;
        settings.multiMouseEnabled = row.multiMouse;
        settings.multiKeyboardEnabled = row.multiKeyboard;
        EXPECT_EQ(pairingStart(settings), row.expected) << row.name;
    }
    // The text shown while paused must contain the word "disabled".
    EXPECT_NE(std::string(PAIRING_WHILE_PAUSED_TEXT).find("disabled"), std::string::npos);
}

}  // namespace
