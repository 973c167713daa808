// Keyboard pairing with two and three keyboards and one or two mice: provisional pairings,
// saved pairings, collisions, confirmation by use and the interactive assignment.
#include <gtest/gtest.h>

#include "input/multi_keyboard/assignment_texts.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "state/settings_saver.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"

namespace {

using KeyboardPairing = KeyboardStateTest;

// With mouseCount set to 1 before registering, only keyboard A, registered first, gets a mouse. B
// is left at -2 with no window. A's pairing is not solid, so it stays provisional.
TEST_F(KeyboardPairing, TwoKeyboardsAndOneMouseTheFirstKeyboardGetsTheMouse) {
    mouseCount = 1;
    registerKeyboards({&kb::A, &kb::B});
    EXPECT_EQ(keyboardAssignedToMouse[0], 0);
    EXPECT_EQ(keyboardAssignedToMouse[1], -2);
    EXPECT_EQ(keyboardAssignedToWindow[1], nullptr);
    EXPECT_FALSE(keyboardAssignedToMouseSolid[0]);
    EXPECT_TRUE(mouseHasSomeKeyboard[0]);
}

// Both keyboards start at -2 because no mouse exists. mouseCount is raised before each
// pairKeyboardsWithNewMouse call so that the new index is inside the count. Each new mouse then
// goes to the lowest-indexed keyboard still without one: mouse 0 goes to A, then mouse 1 goes to
// B.
TEST_F(KeyboardPairing, AMouseRegisteredLaterGoesToTheFirstProvisionalKeyboardWithoutAMouse) {
    mouseCount = 0;
    registerKeyboards({&kb::A, &kb::B});
    EXPECT_EQ(keyboardAssignedToMouse[0], -2);
    mouseCount = 1;
    pairKeyboardsWithNewMouse(0);
    EXPECT_EQ(keyboardAssignedToMouse[0], 0);
    EXPECT_EQ(keyboardAssignedToMouse[1], -2);
    mouseCount = 2;
    pairKeyboardsWithNewMouse(1);
    EXPECT_EQ(keyboardAssignedToMouse[1], 1);
    EXPECT_TRUE(mouseHasSomeKeyboard[1]);
}

TEST_F(KeyboardPairing, ANewMouseTakesTheLastKeyboardSharingItsMouse) {
    registerKeyboards({&kb::A, &kb::B});
    // This direct write skips the pairing rules to set up two keyboards on one mouse. Adding mouse
    // 2 must then pick between them.
    keyboardAssignedToMouse[1] = 0;  // both keyboards on mouse 0
    mouseCount = 3;
    pairKeyboardsWithNewMouse(2);
    EXPECT_EQ(keyboardAssignedToMouse[0], 0);
    EXPECT_EQ(keyboardAssignedToMouse[1], 2);
}

// Mice go out in registration order: A gets mouse 0 and B gets mouse 1. The test name and the
// assertion on C imply that the fixture provides two mice.
TEST_F(KeyboardPairing, TwoKeyboardsAndTwoMiceTakeDifferentMiceLowestFirst) {
    registerKeyboards({&kb::A, &kb::B, &kb::C});
    EXPECT_EQ(keyboardAssignedToMouse[0], 0);
    EXPECT_EQ(keyboardAssignedToMouse[1], 1);
    EXPECT_EQ(keyboardAssignedToMouse[2], -2);  // more keyboards than mice
}

// Both pairings are saved by device name before either keyboard has been seen. Each keyboard
// registers on its first kb::up. A's "none" applies at once as a solid -1. B's "MOUSE-2" waits,
// non-solid, until a mouse of that name is registered.
TEST_F(KeyboardPairing, SavedPairingsApplyAsSoonAsBothDevicesAreThere) {
    kb::save("KEYBOARD-A", "none");
    kb::save("KEYBOARD-B", "MOUSE-2");
    kb::up(kb::A, kb::VK_A);
    EXPECT_EQ(keyboardAssignedToMouse[0], -1);
    EXPECT_TRUE(keyboardAssignedToMouseSolid[0]);
    kb::up(kb::B, kb::VK_A);
    EXPECT_FALSE(keyboardAssignedToMouseSolid[1]);  // MOUSE-2 is not here yet
    {
        // The name has to be in mouseNames before pairKeyboardsWithNewMouse(2) runs, because that
        // is the call that matches B's saved pairing. The write holds mouseNamesMutex, as every
        // access to mouseNames in this file does.
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        mouseNames[2] = "MOUSE-2";
    }
    mouseCount = 3;
    pairKeyboardsWithNewMouse(2);
    EXPECT_EQ(keyboardAssignedToMouse[1], 2);
    EXPECT_TRUE(keyboardAssignedToMouseSolid[1]);
}

// A registers first and takes mouse 0 provisionally. B's saved pairing to the same mouse is solid,
// so A gives way. A drops to -1, not -2, and stays non-solid.
TEST_F(KeyboardPairing, AProvisionalKeyboardCollidingWithASolidOneBecomesNonAssigned) {
    kb::save("KEYBOARD-B", "MOUSE-0");
    kb::up(kb::A, kb::VK_A);  // provisional on mouse 0
    EXPECT_EQ(keyboardAssignedToMouse[0], 0);
    kb::up(kb::B, kb::VK_A);  // solid on mouse 0
    EXPECT_EQ(keyboardAssignedToMouse[1], 0);
    EXPECT_TRUE(keyboardAssignedToMouseSolid[1]);
    EXPECT_EQ(keyboardAssignedToMouse[0], -1);
    EXPECT_FALSE(keyboardAssignedToMouseSolid[0]);
}

TEST_F(KeyboardPairing, TheThousandAndSecondRawEventConfirmsAndSavesThePairing) {
    kb::up(kb::A, kb::VK_A);  // the registering event counts as the first
    for (int i = 1; i < 1001; ++i) {
        kb::up(kb::A, kb::VK_A);
    }
    EXPECT_FALSE(keyboardAssignedToMouseSolid[0]);
    EXPECT_EQ(kb::savedFor("KEYBOARD-A"), "(none)");
    // A non-null view window is set before the confirming event so that the test can check that
    // refreshView is recorded.
    viewKeyboardAssignmentsWindow = reinterpret_cast<WindowHandle>(0xB0);
    kb::down(kb::A, 0x42);  // the 1002nd
    EXPECT_TRUE(keyboardAssignedToMouseSolid[0]);
    EXPECT_EQ(kb::savedFor("KEYBOARD-A"), "MOUSE-0");
    EXPECT_TRUE(services.called("refreshView"));
}

// The phase machine: from a phase, a key on a keyboard leads to the next phase.
struct PhaseCase {
    const char* name;
    // A phase name as setKeyboardAssignmentPhase takes it; the empty string is the state outside
    // any assignment.
    const char* phase;
    // Starting value of assignKeyboardSelected: -1 in the select phase and outside an assignment,
    // a keyboard index otherwise.
    int32_t selected;
    const raw::Device* keyboard;
    uint16_t key;
    const char* nextPhase;
    int32_t nextSelected;
    // An empty string means the case checks for no particular call.
    const char* call;  // a call the overlay or the configuration window receives
};

// A value-parameterized fixture built on KeyboardStateTest. Each PhaseCase runs once with a fresh
// fixture.
class AssignmentPhases : public KeyboardStateTest,
                         public ::testing::WithParamInterface<PhaseCase> {};

// The recorded calls are cleared after registering, so only calls made by the single key down can
// satisfy the check. Phase and selection are set directly rather than reached through earlier
// keys.
TEST_P(AssignmentPhases, KeysMoveThePairingOn) {
    const PhaseCase& c = GetParam();
    registerKeyboards({&kb::A, &kb::B, &kb::C});
    services.calls.clear();
    setKeyboardAssignmentPhase(c.phase);
    assignKeyboardSelected = c.selected;
    services.clock += 1000;
    kb::down(*c.keyboard, c.key);
    EXPECT_EQ(keyboardAssignmentPhase(), c.nextPhase);
    EXPECT_EQ(assignKeyboardSelected, c.nextSelected);
    // services.called is checked only for a non-empty expected call, so the "does nothing" cases
    // pass no matter what else is recorded.
    if (c.call[0] != '\0') {
        EXPECT_TRUE(services.called(c.call)) << c.call;
    }
}

// These strings are defined at namespace scope before the instantiation below, so the c_str()
// pointers stored in the PhaseCase values stay valid for the whole run. assignKeyboardChoices(1)
// matches keyboard B, index 1, which Space selects.
const std::string kChoicesFor1 = "overlay 16 9 " + assignKeyboardChoices(1);
// The expected call when Escape in assign_kb goes back to select_kb; it is compared as literal
// text with the recorded call.
const std::string kSelectPrompt = std::string("overlay 17 4 ") + SELECT_KEYBOARD_PROMPT;

INSTANTIATE_TEST_SUITE_P(Keys, AssignmentPhases,
                         ::testing::Values(PhaseCase{.name = "SpaceSelectsTheTypingKeyboard",
                                                     .phase = "select_kb",
                                                     .selected = -1,
                                                     .keyboard = &kb::B,
                                                     .key = kb::VK_SPACE,
                                                     .nextPhase = "assign_kb",
                                                     .nextSelected = 1,
                                                     .call = kChoicesFor1.c_str()},
                                           PhaseCase{.name = "EscapeInSelectEndsTheAssignment",
                                                     .phase = "select_kb",
                                                     .selected = -1,
                                                     .keyboard = &kb::C,
                                                     .key = kb::VK_ESCAPE,
                                                     .nextPhase = "",
                                                     .nextSelected = -1,
                                                     .call = "closeOverlay"},
                                           PhaseCase{.name = "EscapeInAssignGoesBackOneStep",
                                                     .phase = "assign_kb",
                                                     .selected = 1,
                                                     .keyboard = &kb::A,
                                                     .key = kb::VK_ESCAPE,
                                                     .nextPhase = "select_kb",
                                                     .nextSelected = -1,
                                                     .call = kSelectPrompt.c_str()},
                                           PhaseCase{.name = "EscapeWhileTheResultShowsDoesNothing",
                                                     .phase = "kb_assigned",
                                                     .selected = 2,
                                                     .keyboard = &kb::A,
                                                     .key = kb::VK_ESCAPE,
                                                     .nextPhase = "kb_assigned",
                                                     .nextSelected = 2,
                                                     .call = ""},
                                           PhaseCase{.name = "EscapeOutsideAnAssignmentDoesNothing",
                                                     .phase = "",
                                                     .selected = -1,
                                                     .keyboard = &kb::A,
                                                     .key = kb::VK_ESCAPE,
                                                     .nextPhase = "",
                                                     .nextSelected = -1,
                                                     .call = ""},
                                           PhaseCase{.name = "WInAssignWindowAssigns",
                                                     .phase = "assign_kb",
                                                     .selected = 2,
                                                     .keyboard = &kb::A,
                                                     .key = kb::VK_W,
                                                     .nextPhase = "kb_assigned",
                                                     .nextSelected = 2,
                                                     .call = "remover"},
                                           PhaseCase{.name = "SpaceInAssignDoesNothing",
                                                     .phase = "assign_kb",
                                                     .selected = 2,
                                                     .keyboard = &kb::A,
                                                     .key = kb::VK_SPACE,
                                                     .nextPhase = "assign_kb",
                                                     .nextSelected = 2,
                                                     .call = ""},
                                           PhaseCase{.name = "WInSelectDoesNothing",
                                                     .phase = "select_kb",
                                                     .selected = -1,
                                                     .keyboard = &kb::A,
                                                     .key = kb::VK_W,
                                                     .nextPhase = "select_kb",
                                                     .nextSelected = -1,
                                                     .call = ""}),
                         [](const ::testing::TestParamInfo<PhaseCase>& info) {
                             // The case's name becomes the test name, so each name is written as a
                             // single CamelCase identifier.
                             return std::string(info.param.name);
                         });

// W assigns the selected keyboard C (index 2), not the keyboard that typed it. C ends at -2 but
// solid, and it is saved as "window". This differs from the non-solid -2 of a keyboard that simply
// lacks a mouse.
TEST_F(KeyboardPairing, WOnAnyKeyboardWindowAssignsTheSelectedKeyboard) {
    registerKeyboards({&kb::A, &kb::B, &kb::C});
    setKeyboardAssignmentPhase(PHASE_ASSIGN_KEYBOARD);
    assignKeyboardSelected = 2;
    // This clears any save already pending, so that savePending afterwards can only come from the
    // W key.
    settingsSaver().saveStarted();  // nothing pending
    kb::down(kb::A, kb::VK_W);
    EXPECT_TRUE(settingsSaver().savePending());  // the pairing is saved soon
    // Marks the pending save as started, which the fixture can rely on in later tests.
    settingsSaver().saveStarted();
    EXPECT_EQ(keyboardAssignedToMouse[2], -2);
    EXPECT_TRUE(keyboardAssignedToMouseSolid[2]);
    EXPECT_EQ(keyboardAssignedToMouse[0], 0);  // the keyboard that typed W is unchanged
    EXPECT_EQ(kb::savedFor("KEYBOARD-C"), "window");
    // The result message is held on a 3000 timer, and the "overlay 17 1 " call shows it.
    EXPECT_EQ(keyboardAssignedMessageTimer, 3000);
    EXPECT_TRUE(services.called("overlay 17 1 "));
}

// N in the assign phase sets the selected keyboard B to -1, saves "none", and clears
// mouseHasSomeKeyboard[1]. A keeps mouse 0 untouched.
TEST_F(KeyboardPairing, NMakesTheSelectedKeyboardNonAssignedAndFreesItsMouse) {
    registerKeyboards({&kb::A, &kb::B});
    setKeyboardAssignmentPhase(PHASE_ASSIGN_KEYBOARD);
    assignKeyboardSelected = 1;
    kb::down(kb::A, kb::VK_N);
    EXPECT_EQ(keyboardAssignedToMouse[1], -1);
    EXPECT_EQ(kb::savedFor("KEYBOARD-B"), "none");
    EXPECT_FALSE(mouseHasSomeKeyboard[1]);
}

// This is the mouse-click path, driven directly through assignSelectedKeyboardToMouse(1). C takes
// mouse 1 solidly and is saved as MOUSE-1. B held mouse 1 only provisionally from registration, so
// B drops to -1. The phase then advances to kb_assigned with a "remover" call, the same outcome as
// W in the phase table.
TEST_F(KeyboardPairing, AClickOfAMouseDuringAssignPairsTheSelectedKeyboardWithIt) {
    registerKeyboards({&kb::A, &kb::B, &kb::C});
    setKeyboardAssignmentPhase(PHASE_ASSIGN_KEYBOARD);
    assignKeyboardSelected = 2;
    assignSelectedKeyboardToMouse(1);
    EXPECT_EQ(keyboardAssignedToMouse[2], 1);
    EXPECT_TRUE(keyboardAssignedToMouseSolid[2]);
    EXPECT_EQ(kb::savedFor("KEYBOARD-C"), "MOUSE-1");
    EXPECT_EQ(keyboardAssignedToMouse[1], -1);  // B held mouse 1 only provisionally
    EXPECT_EQ(keyboardAssignmentPhase(), PHASE_KEYBOARD_ASSIGNED);
    EXPECT_TRUE(services.called("remover"));
}

// kb::up registers A, which then holds mouse 0 provisionally. In the select phase the click
// neither moves the selected keyboard 0 to mouse 1 nor changes the phase.
TEST_F(KeyboardPairing, AClickOutsideAssignChangesNothing) {
    kb::up(kb::A, kb::VK_A);
    setKeyboardAssignmentPhase(PHASE_SELECT_KEYBOARD);
    assignKeyboardSelected = 0;
    assignSelectedKeyboardToMouse(1);
    EXPECT_EQ(keyboardAssignedToMouse[0], 0);
    EXPECT_EQ(keyboardAssignmentPhase(), PHASE_SELECT_KEYBOARD);
}

}  // namespace
