/*
 * Tests applyInstallationChoice against the program's settings globals. A fixture resets every
 * setting to a default SettingsState and clears programPaused before and after each test, so each
 * test starts from the same state and leaves nothing behind. The one-mouse test compares a whole
 * snapshotSettings result with an expected copy in which only the installation-type flags and five
 * multi-device options differ, so a change to any other setting fails it. The several-devices test
 * checks that options set beforehand survive, a save gets queued and the pause is lifted.
 */
#include "ui/installation_choice.h"

#include <gtest/gtest.h>

#include "state/globals.h"
#include "state/settings_globals.h"
#include "state/settings_saver.h"

namespace {

// Groups the five multi-device globals so a test can set them in one step and compare them with
// one EXPECT_EQ; operator== exists for that comparison.
struct MultiDeviceOptions {
    bool multiMouse;
    bool returnFocusOnMouseChange;
    bool dontReturnFocusSameScreen;
    bool hideInactiveCursors;
    bool multiKeyboard;
    bool operator==(const MultiDeviceOptions& o) const {
        return multiMouse == o.multiMouse &&
               returnFocusOnMouseChange == o.returnFocusOnMouseChange &&
               dontReturnFocusSameScreen == o.dontReturnFocusSameScreen &&
               hideInactiveCursors == o.hideInactiveCursors && multiKeyboard == o.multiKeyboard;
    }
};

MultiDeviceOptions multiDeviceOptions() {
    return {.multiMouse = multiMouseEnabled,
            .returnFocusOnMouseChange = returnFocusOnMouseChange,
            .dontReturnFocusSameScreen = dontReturnKeyboardFocusOnMouseMoveSameScreen,
            .hideInactiveCursors = hideInactiveCursors,
            .multiKeyboard = multiKeyboardEnabled};
}

void setMultiDeviceOptions(const MultiDeviceOptions& o) {
    multiMouseEnabled = o.multiMouse;
    returnFocusOnMouseChange = o.returnFocusOnMouseChange;
    dontReturnKeyboardFocusOnMouseMoveSameScreen = o.dontReturnFocusSameScreen;
    hideInactiveCursors = o.hideInactiveCursors;
    multiKeyboardEnabled = o.multiKeyboard;
}

class InstallationChoiceTest : public ::testing::Test {
  protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    // Shared by SetUp and TearDown, so a test that fails midway still leaves default settings and
    // an unpaused program for the next one.
    static void reset() {
        applySettings(SettingsState{});
        programPaused = false;
    }
};

TEST_F(InstallationChoiceTest, OneMouseSwitchesOffTheMultiDeviceOptionsOnly) {
    setMultiDeviceOptions({.multiMouse = true,
                           .returnFocusOnMouseChange = true,
                           .dontReturnFocusSameScreen = true,
                           .hideInactiveCursors = true,
                           .multiKeyboard = true});
    // Set to true so the snapshot below holds this value, which the one-mouse choice must keep.
    separateMouseAndTouch = true;
    programPaused = true;
    // Taken after the globals above are set, so the expected state differs from the current one
    // only in the fields changed below.
    SettingsState expected = snapshotSettings();
    expected.foundDefaultInstallationType = true;
    expected.defaultInstallationMulti = false;
    expected.multiMouseEnabled = false;
    expected.returnFocusOnMouseChange = false;
    expected.dontReturnKeyboardFocusOnMouseMoveSameScreen = false;
    expected.hideInactiveCursors = false;
    expected.multiKeyboardEnabled = false;

    applyInstallationChoice(InstallationChoice::OneMouseOneKeyboard);

    EXPECT_EQ(snapshotSettings(), expected);
    EXPECT_FALSE(programPaused);
}

TEST_F(InstallationChoiceTest, SeveralKeepsTheOptionsTheSettingsGave) {
    const MultiDeviceOptions fromFile{.multiMouse = false,
                                      .returnFocusOnMouseChange = true,
                                      .dontReturnFocusSameScreen = true,
                                      .hideInactiveCursors = false,
                                      .multiKeyboard = true};
    setMultiDeviceOptions(fromFile);
    programPaused = true;
    // Marks any earlier save as started, so the savePending check below can only see a request
    // made by the choice.
    settingsSaver().saveStarted();  // nothing pending

    applyInstallationChoice(InstallationChoice::SeveralMiceOrKeyboards);

    // Saved soon, also when the configuration window that opens next is never closed.
    EXPECT_TRUE(settingsSaver().savePending());
    // Marks the queued save as started, so the pending flag does not stay set after the check.
    settingsSaver().saveStarted();
    EXPECT_TRUE(foundDefaultInstallationType);
    EXPECT_TRUE(defaultInstallationMulti);
    // The several-devices choice must keep all five options exactly as they were set, including
    // the two that are false.
    EXPECT_EQ(multiDeviceOptions(), fromFile);
    EXPECT_FALSE(programPaused);
}

}  // namespace
