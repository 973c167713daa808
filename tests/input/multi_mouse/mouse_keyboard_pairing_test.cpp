// Keyboards meet mice on the mouse side: a mouse that registers takes a keyboard that has none,
// and the left press of a mouse during a keyboard assignment pairs the chosen keyboard with it.
#include <gtest/gtest.h>

#include "input/multi_keyboard/assignment_phase.h"
#include "state/globals.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"
#include "tests/input/multi_mouse/multi_mouse_fixture.h"

namespace {

// Runs keyboards and mice through one fixture: the mouse fixture below, plus the installed
// keyboard services whose clock drives the keyboard records.
class MouseKeyboardPairing : public MultiMouseTest {
  protected:
    // A reference to the installed object; SetUp assigns a fresh value through it, so each test
    // starts clean at the same address.
    FakeKeyboardInputServices& keyboardServices = installedFakeKeyboardServices();

    void SetUp() override {
        MultiMouseTest::SetUp();
        keyboardServices = FakeKeyboardInputServices{};
        multiKeyboardEnabled = true;
        multiMouseEnabled = true;
        keyboardCount = 0;
        currentKeyboard = -1;
        assignKeyboardSelected = -1;
        setKeyboardAssignmentPhase("");
        // The guard holds savedKeyboardAssignmentsMutex until SetUp returns, which covers the
        // clear.
        std::lock_guard<std::mutex> lock(savedKeyboardAssignmentsMutex);
        savedKeyboardAssignments.clear();
    }

    // Each keyboard registers with a key release, 100 ms after the one before.
    void registerKeyboards(std::initializer_list<const raw::Device*> devices) {
        for (const raw::Device* device : devices) {
            // Each keyboard's release comes 100 ms after the previous one, so the two
            // registrations carry different times.
            keyboardServices.clock += 100;
            kb::up(*device, kb::VK_A);
        }
    }
};

TEST_F(MouseKeyboardPairing, AMouseRegisteringLaterTakesTheFirstKeyboardWithoutAMouse) {
    registerKeyboards({&kb::A, &kb::B});
    ASSERT_EQ(keyboardAssignedToMouse[0], -2);  // no mouse yet: window-assigned

    // Mouse 0 registers after both keyboards and takes keyboard 0, the first without a mouse,
    // while keyboard 1 stays at -2.
    registerMice(1);
    EXPECT_EQ(keyboardAssignedToMouse[0], 0);
    EXPECT_FALSE(keyboardAssignedToMouseSolid[0]);  // provisional until confirmed
    EXPECT_EQ(keyboardAssignedToMouse[1], -2);
    EXPECT_TRUE(mouseHasSomeKeyboard[0]);
}

TEST_F(MouseKeyboardPairing, ASavedPairingAppliesWhenItsMouseRegisters) {
    // The saved pairing names keyboard B and mouse 1, so keyboard B (index 1) is paired firmly
    // when mouse 1 registers, not provisionally.
    kb::save("KEYBOARD-B", testMouse(1).name);
    registerKeyboards({&kb::A, &kb::B});
    registerMice(2);
    EXPECT_EQ(keyboardAssignedToMouse[1], 1);
    EXPECT_TRUE(keyboardAssignedToMouseSolid[1]);
    EXPECT_TRUE(mouseHasSomeKeyboard[1]);
}

TEST_F(MouseKeyboardPairing, TheLeftPressOfAMouseDuringAnAssignmentPairsTheChosenKeyboard) {
    registerKeyboards({&kb::A, &kb::B});
    registerMice(2);
    setKeyboardAssignmentPhase(PHASE_SELECT_KEYBOARD);
    keyboardServices.clock += 100;
    // Space on keyboard B during the select phase chooses B and moves on to the assign phase.
    kb::down(kb::B, kb::VK_SPACE);
    ASSERT_EQ(keyboardAssignmentPhase(), PHASE_ASSIGN_KEYBOARD);

    play(raw::mouseButtons(testMouse(1), 0x0002));  // a release pairs nothing
    EXPECT_EQ(keyboardAssignmentPhase(), PHASE_ASSIGN_KEYBOARD);
    services.clock += 200;
    // A left press 200 ms on, counted on the mouse services' clock, does the pairing that the
    // release before it did not.
    play(raw::mouseButtons(testMouse(1), 0x0001));
    EXPECT_EQ(keyboardAssignmentPhase(), PHASE_KEYBOARD_ASSIGNED);
    EXPECT_EQ(keyboardAssignedToMouse[1], 1);
    EXPECT_TRUE(keyboardAssignedToMouseSolid[1]);
    // The pairing is saved under the keyboard's name with the mouse's name as its value.
    EXPECT_EQ(kb::savedFor("KEYBOARD-B"), testMouse(1).name);
    EXPECT_TRUE(keyboardServices.called("remover"));
}

TEST_F(MouseKeyboardPairing, ALeftPressOutsideAnAssignmentChangesNoPairing) {
    registerKeyboards({&kb::A, &kb::B});
    registerMice(2);
    services.clock += 200;
    // The same left press with no assignment phase set leaves both keyboards provisional and saves
    // nothing.
    play(raw::mouseButtons(testMouse(1), 0x0001));
    EXPECT_FALSE(keyboardAssignedToMouseSolid[0]);
    EXPECT_FALSE(keyboardAssignedToMouseSolid[1]);
    EXPECT_EQ(kb::savedFor("KEYBOARD-B"), "(none)");
}

}  // namespace
