#include "input/hooks/key_hook_logic.h"

#include <gtest/gtest.h>

#include "state/log_messages.h"
#include "input/watchdogs/watchdogs.h"
#include "tests/input/hooks/fake_key_hook_services.h"

namespace {

constexpr uint32_t VK_Q = 'Q';
constexpr uint32_t VK_T = 'T';
constexpr uint32_t VK_A = 'A';
constexpr uint32_t VK_F4 = 0x73;
constexpr uint32_t VK_CAPITAL_KEY = 0x14;
constexpr uint64_t INJECTED = 0x12348;

using KeyHookTest = KeyHookStateTest;

TEST_F(KeyHookTest, AltQMovesTheLastMovedMouseToTheNextScreenAndSwallowsTheKey) {
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Swallow);
    EXPECT_EQ(onScreen[0], 1);
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"capture(0)", "setCursorPos(2581,517)",
                                        "moveMouse(2581,517)", "hideGhost(0)", "checkMonitors"}));
    EXPECT_TRUE(lastKeyWasScreenSwitch);
    EXPECT_EQ(mouseBenchingSince, services.clock);
    EXPECT_FALSE(hookCallbackLock);
}

TEST_F(KeyHookTest, AltQSkipsAnExcludedMonitorInTheUsersOrder) {
    orderMonitors({{"MON-A", 1}, {"MON-C", 2}, {"MON-B", 0}});
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Swallow);
    EXPECT_EQ(onScreen[0], 2);
    EXPECT_TRUE(services.called("setCursorPos(3733,389)"));
    // From the last screen the walk wraps to the first.
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Swallow);
    EXPECT_EQ(onScreen[0], 0);
}

TEST_F(KeyHookTest, AltQWithOneScreenIsSwallowedAndOnlyRereadsTheMonitors) {
    onlyZeroOrOneScreen = true;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Swallow);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"capture(0)", "checkMonitors"}));
    EXPECT_EQ(onScreen[0], 0);
    EXPECT_FALSE(lastKeyWasScreenSwitch);
}

TEST_F(KeyHookTest, AltQWhileAnotherProgramConfinesThePointerDoesNotSwitch) {
    services.bounded = true;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Swallow);
    EXPECT_EQ(onScreen[0], 0);
    EXPECT_TRUE(services.called("checkMonitors"));
}

// The walk is bounded: a mouse on no screen with every monitor excluded used to spin forever.
TEST_F(KeyHookTest, AltQFromNoScreenWithEveryMonitorExcludedEnds) {
    orderMonitors({{"MON-A", 0}, {"MON-B", 0}, {"MON-C", 0}});
    onScreen[0] = -1;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Swallow);
    EXPECT_EQ(onScreen[0], 2);
    EXPECT_TRUE(services.called("checkMonitors"));
}

TEST_F(KeyHookTest, AltQMakesTheLastMovedMouseCurrent) {
    mouseCount = 2;
    lastMouseMoved = 1;
    onScreen[1] = 1;
    screenLastMouse[1][2] = PointI{3300, 100};
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Swallow);
    EXPECT_EQ(currentMouse, 1);
    EXPECT_EQ(previousMouse, 0);
    EXPECT_TRUE(currentMouseChanged);
    EXPECT_EQ(onScreen[1], 2);
    EXPECT_EQ(onScreen[0], 0);
    EXPECT_TRUE(services.called("setCursorPos(3300,100)"));
    EXPECT_TRUE(services.called("hideGhost(1)"));
}

TEST_F(KeyHookTest, AltShiftQAndAltCtrlQAreNoMacro) {
    services.shift = true;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Pass);
    services.shift = false;
    services.control = true;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Pass);
    EXPECT_EQ(onScreen[0], 0);
    EXPECT_FALSE(services.called("checkMonitors"));
}

TEST_F(KeyHookTest, AltShiftTPausesAndAgainResumes) {
    services.shift = true;
    currentMouse = -1;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_T, true), KeyVerdict::Swallow);
    EXPECT_TRUE(programPaused);
    EXPECT_EQ(currentMouse, 0);
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_T, true), KeyVerdict::Swallow);
    EXPECT_FALSE(programPaused);
    EXPECT_EQ(services.calls, (std::vector<std::string>{"setProgramPaused(1)", "capture(0)",
                                                        "setProgramPaused(0)"}));
}

TEST_F(KeyHookTest, MacroKeyReleasesAreSwallowedOnlyWithTwoKeyboardsInMultiKeyboardMode) {
    EXPECT_EQ(send(HOOK_SYSKEYUP, VK_Q, true), KeyVerdict::Pass);
    multiKeyboardEnabled = true;
    keyboardCount = 2;
    EXPECT_EQ(send(HOOK_SYSKEYUP, VK_Q, true), KeyVerdict::Swallow);
    EXPECT_EQ(send(HOOK_SYSKEYUP, VK_A, true), KeyVerdict::Pass);
    programPaused = true;
    EXPECT_EQ(send(HOOK_SYSKEYUP, VK_Q, true), KeyVerdict::Pass);
}

// The focus return takes the key along: the hook swallows it, and the return's thread sends it
// again (marked) once the window has the focus; the hook lets that one through.
TEST_F(KeyHookTest, TheFirstKeyPressAfterATouchReturnsFocusButNotAfterTwoReleases) {
    lastMoveWasPen = true;
    EXPECT_EQ(send(HOOK_KEYDOWN, VK_A), KeyVerdict::Swallow);
    EXPECT_TRUE(services.called("focus(10)"));
    services.holdingKeys = false;  // the return sent the keys it held
    EXPECT_EQ(send(HOOK_KEYDOWN, VK_A, false, RETURNED_KEY_MARKER), KeyVerdict::Pass);
    EXPECT_EQ(send(HOOK_KEYUP, VK_A), KeyVerdict::Pass);
    services.calls.clear();
    EXPECT_EQ(send(HOOK_KEYDOWN, VK_A), KeyVerdict::Swallow);
    EXPECT_TRUE(services.called("focus(10)"));  // one release so far
    services.holdingKeys = false;
    send(HOOK_KEYUP, VK_A);
    services.calls.clear();
    EXPECT_EQ(send(HOOK_KEYDOWN, VK_A), KeyVerdict::Pass);
    EXPECT_FALSE(services.called("focus(10)"));
}

// Keys typed while the focus goes back must not overtake the key that sent it back: each is held
// with its release, in order, until the return has sent them; none runs a rule of its own
// before it comes again. A refused return leaves the key where it is.
TEST_F(KeyHookTest, KeysTypedWhileTheFocusGoesBackFollowTheKeyThatSentItBack) {
    lastMoveWasPen = true;
    EXPECT_EQ(send(HOOK_KEYDOWN, VK_A), KeyVerdict::Swallow);
    EXPECT_EQ(send(HOOK_KEYUP, VK_A), KeyVerdict::Swallow);
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Swallow);  // a macro, held too
    EXPECT_EQ(onScreen[0], 0);                                          // not switched yet
    ASSERT_EQ(services.held.size(), 3u);
    EXPECT_EQ(services.held[0].virtualKey, VK_A);
    EXPECT_FALSE(services.held[0].keyUp);
    EXPECT_EQ(services.held[0].extraInfo, RETURNED_KEY_MARKER);  // passes when sent again
    EXPECT_TRUE(services.held[1].keyUp);
    EXPECT_EQ(services.held[2].virtualKey, VK_Q);
    // Sent again, the macro works.
    services.holdingKeys = false;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true, RETURNED_KEY_MARKER), KeyVerdict::Swallow);
    EXPECT_EQ(onScreen[0], 1);

    SetUp();
    services.held.clear();
    lastMoveWasPen = true;
    services.refusesFocusReturn = true;  // another return runs, or the window is elsewhere
    EXPECT_EQ(send(HOOK_KEYDOWN, VK_A), KeyVerdict::Pass);
    EXPECT_TRUE(services.held.empty());
}

struct FocusRow {
    const char* name;
    uintptr_t message;
    bool afterTouch;
    bool foregroundChanged;
    bool bounded;
    bool focusReturns;
};

TEST_F(KeyHookTest, FocusReturnTriggersOfKeyPresses) {
    const FocusRow rows[] = {
        {.name = "key after touch",
         .message = HOOK_KEYDOWN,
         .afterTouch = true,
         .foregroundChanged = false,
         .bounded = false,
         .focusReturns = true},
        {.name = "key after touch, bounded",
         .message = HOOK_KEYDOWN,
         .afterTouch = true,
         .foregroundChanged = false,
         .bounded = true,
         .focusReturns = false},
        {.name = "key after foreground change",
         .message = HOOK_KEYDOWN,
         .afterTouch = false,
         .foregroundChanged = true,
         .bounded = false,
         .focusReturns = true},
        {.name = "key after foreground change, bounded",
         .message = HOOK_KEYDOWN,
         .afterTouch = false,
         .foregroundChanged = true,
         .bounded = true,
         .focusReturns = false},
        {.name = "system key after foreground change, bounded",
         .message = HOOK_SYSKEYDOWN,
         .afterTouch = false,
         .foregroundChanged = true,
         .bounded = true,
         .focusReturns = true},
        {.name = "system key after touch, bounded",
         .message = HOOK_SYSKEYDOWN,
         .afterTouch = true,
         .foregroundChanged = false,
         .bounded = true,
         .focusReturns = false},
        {.name = "nothing happened",
         .message = HOOK_KEYDOWN,
         .afterTouch = false,
         .foregroundChanged = false,
         .bounded = false,
         .focusReturns = false},
    };
    for (const FocusRow& row : rows) {
        SetUp();
        lastMoveWasPen = row.afterTouch;
        foregroundChangeEventOccurred = row.foregroundChanged;
        services.bounded = row.bounded;
        services.calls.clear();
        services.holdingKeys = false;
        const KeyVerdict verdict = send(row.message, VK_A, row.message == HOOK_SYSKEYDOWN);
        EXPECT_EQ(services.called("focus(10)"), row.focusReturns) << row.name;
        // The key goes along with the focus.
        EXPECT_EQ(verdict == KeyVerdict::Swallow, row.focusReturns) << row.name;
        EXPECT_FALSE(foregroundChangeEventOccurred) << row.name;  // counts for one key only
    }
}

// The focus return of a key belongs to the mouse's keyboard. With keyboards told apart (multi
// keyboard) and no multi mouse no keyboard is the mouse's, before the keyboard-input thread
// heard a key as after it; once keyboards are no longer told apart, the keyboard is the mouse's
// again, whatever that thread last left.
struct TypingSetupRow {
    const char* name;
    bool multiKeyboard;
    bool multiMouse;
    bool leftAmbiguous;  // what the keyboard-input thread last left in currentMouseIsAmbiguous
    bool focusReturns;
};

TEST_F(KeyHookTest, FocusReturnOfKeyPressesFollowsTheTypingSetup) {
    const TypingSetupRow rows[] = {
        {.name = "multi keyboard without multi mouse, no key heard yet",
         .multiKeyboard = true,
         .multiMouse = false,
         .leftAmbiguous = false,
         .focusReturns = false},
        {.name = "multi keyboard without multi mouse, a key heard",
         .multiKeyboard = true,
         .multiMouse = false,
         .leftAmbiguous = true,
         .focusReturns = false},
        {.name = "multi keyboard and multi mouse, keyboard paired with a mouse",
         .multiKeyboard = true,
         .multiMouse = true,
         .leftAmbiguous = false,
         .focusReturns = true},
        {.name = "multi keyboard and multi mouse, keyboard paired with none",
         .multiKeyboard = true,
         .multiMouse = true,
         .leftAmbiguous = true,
         .focusReturns = false},
        {.name = "neither",
         .multiKeyboard = false,
         .multiMouse = false,
         .leftAmbiguous = false,
         .focusReturns = true},
        {.name = "multi keyboard switched off after a key",
         .multiKeyboard = false,
         .multiMouse = false,
         .leftAmbiguous = true,
         .focusReturns = true},
        {.name = "multi keyboard switched off after a key, multi mouse on",
         .multiKeyboard = false,
         .multiMouse = true,
         .leftAmbiguous = true,
         .focusReturns = true},
    };
    for (const TypingSetupRow& row : rows) {
        for (const bool afterTouch : {false, true}) {
            SetUp();
            multiKeyboardEnabled = row.multiKeyboard;
            multiMouseEnabled = row.multiMouse;
            currentMouseIsAmbiguous = row.leftAmbiguous;
            lastMoveWasPen = afterTouch;
            foregroundChangeEventOccurred = !afterTouch;
            services.calls.clear();
            services.holdingKeys = false;
            send(HOOK_KEYDOWN, VK_A);
            EXPECT_EQ(services.called("focus(10)"), row.focusReturns)
                << row.name << (afterTouch ? ", after a touch" : ", after a foreground change");
        }
    }
}

TEST_F(KeyHookTest, NoFocusReturnWhilePausedOrWithTheOptionOff) {
    lastMoveWasPen = true;
    returnKeyboardFocus = false;
    send(HOOK_KEYDOWN, VK_A);
    returnKeyboardFocus = true;
    programPaused = true;
    send(HOOK_KEYDOWN, VK_A);
    EXPECT_FALSE(services.called("focus(10)"));
}

TEST_F(KeyHookTest, TheWindowBroughtUpByAnAltSequenceIsRememberedAtTheNextKeyRelease) {
    lastMoveWasPen = true;
    EXPECT_EQ(send(HOOK_SYSKEYUP, 0x09, true), KeyVerdict::Pass);  // Tab released, Alt held
    EXPECT_FALSE(services.called("checkForeground"));
    EXPECT_FALSE(lastMoveWasPen);
    EXPECT_EQ(keysUpSinceLastPen, 1);
    EXPECT_EQ(send(HOOK_KEYUP, 0x12), KeyVerdict::Pass);  // Alt released
    EXPECT_TRUE(services.called("checkForeground"));
    // Remembered once: the next release is an ordinary one.
    services.calls.clear();
    EXPECT_EQ(send(HOOK_KEYUP, 0x41), KeyVerdict::Pass);
    EXPECT_FALSE(services.called("checkForeground"));
}

TEST_F(KeyHookTest, AltF4IsNoMacroEvenWithAnEmptyMacroKey) {
    screenSwitchMacroIsAltPlus = 0;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_F4, true), KeyVerdict::Pass);
    EXPECT_FALSE(services.called("checkMonitors"));
}

TEST_F(KeyHookTest, CapsLockFromAKeyboardIsTrackedButNotTheProgramsOwn) {
    services.lockStates[VK_CAPITAL_KEY] = true;
    send(HOOK_KEYUP, VK_CAPITAL_KEY, false, INJECTED);
    EXPECT_FALSE(kbCapsLockState[0]);
    send(HOOK_KEYUP, VK_CAPITAL_KEY);
    EXPECT_TRUE(kbCapsLockState[0]);
    services.lockStates[0x90] = true;
    send(HOOK_KEYUP, 0x90);
    EXPECT_TRUE(kbNumLockState[0]);
    EXPECT_FALSE(kbScrollLockState[0]);
}

TEST_F(KeyHookTest, WhileTheMouseHookIsBusyEventsPassUnprocessed) {
    hookCallbackLock = true;
    hookCallbackLockLastSet = services.nowSeconds() - 4;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Pass);
    EXPECT_TRUE(services.calls.empty());
    EXPECT_TRUE(hookCallbackLock);
    // A lock older than 4 seconds is stale and taken over.
    hookCallbackLockLastSet = services.nowSeconds() - 5;
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Swallow);
    EXPECT_FALSE(hookCallbackLock);
}

TEST_F(KeyHookTest, KeyUpCheckStartsAfterReleasesWithTwoKeyboardsEvenWhenBusy) {
    send(HOOK_KEYUP, VK_A);
    EXPECT_FALSE(services.called("keyUpCheck"));
    multiKeyboardEnabled = true;
    keyboardCount = 2;
    setWatchdogCount(WatchdogCounter::KeyHookEventsWithoutRawInput, -100);  // raw input keeps up
    send(HOOK_KEYUP, VK_A);
    EXPECT_TRUE(services.called("keyUpCheck"));
    services.calls.clear();
    send(HOOK_KEYUP, 0xAD);  // a media key has no decisions
    EXPECT_FALSE(services.called("keyUpCheck"));
    hookCallbackLock = true;
    hookCallbackLockLastSet = services.nowSeconds();
    send(HOOK_KEYUP, VK_A);
    EXPECT_TRUE(services.called("keyUpCheck"));
}

TEST_F(KeyHookTest, TwentyOneKeysWithoutRawInputStopTheMacrosAndAskForAReset) {
    multiKeyboardEnabled = true;
    keyboardCount = 2;
    keyRawInputEventsWithoutHook = 7;
    for (int i = 0; i < 20; ++i) {
        send(HOOK_KEYDOWN, VK_A);
    }
    EXPECT_EQ(keyRawInputEventsWithoutHook, 0);
    EXPECT_EQ(lowLevelKeyHookEventsWithoutDllHookEvent, 20);
    services.calls.clear();
    EXPECT_EQ(send(HOOK_SYSKEYDOWN, VK_Q, true), KeyVerdict::Pass);
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{std::string("reset: ") + LOG_KEY_RAW_INPUT_FAILURE}));
    EXPECT_EQ(onScreen[0], 0);
    // Every further key passes untouched and goes to the detector step again, which lets at
    // most one request through per reset interval; nothing else happens.
    services.calls.clear();
    send(HOOK_KEYDOWN, VK_A);
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{std::string("reset: ") + LOG_KEY_RAW_INPUT_FAILURE}));
    EXPECT_EQ(lowLevelKeyHookEventsWithoutDllHookEvent, 20);  // passed keys are not counted
}

TEST_F(KeyHookTest, OtherHookCodesArePassedOn) {
    KeyHookEvent event;
    event.virtualKey = VK_Q;
    event.flags = HOOK_FLAG_ALTDOWN;
    EXPECT_EQ(handleKeyHookEvent(false, HOOK_SYSKEYDOWN, event, services), KeyVerdict::Pass);
    EXPECT_TRUE(services.calls.empty());
}

}  // namespace
