// Keyboard raw input with two and three keyboards and two mice: registration, the library's
// installation, the redirect decisions, the injected sequence and the keyboard-side watchdog.
#include <gtest/gtest.h>

#include "input/hooks/key_query.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "support/input_predicates.h"
#include "input/watchdogs/watchdogs.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"

namespace {

// Built on KeyboardStateTest, whose services fake provides the clock, the sent batches, the
// recorded calls and the front window that these tests inspect.
class RawKeyboard : public KeyboardStateTest {
  protected:
    // A and B registered (A first, paired with mouse 0; B with mouse 1), their keys released.
    void registerTwo() {
        registerKeyboards({&kb::A, &kb::B});
        ASSERT_EQ(keyboardCount, 2);
        // One second after registration, so no later key falls inside the 32 ms mixed-typing
        // window.
        services.clock += 1000;
    }
    // B types after A: the switch is more than 32 ms after A's last event.
    void later() { services.clock += 100; }
    std::vector<KeyInput> lastSent() const {
        // Empty when nothing was sent, so tests can read the result without first checking the
        // batch count.
        return services.sent.empty() ? std::vector<KeyInput>{} : services.sent.back();
    }
};

// The three lock states are copied from the system at registration, in caps, num, scroll order, as
// the asserts show.
TEST_F(RawKeyboard, KeyboardsRegisterOnTheirFirstEventWithTheSystemLockStates) {
    services.systemLocks = LockStates{true, false, true};
    kb::up(kb::A, kb::VK_A);
    EXPECT_EQ(keyboardCount, 1);
    EXPECT_EQ(keyboards[0], kb::A.handle);
    EXPECT_EQ(kb::nameOf(0), "KEYBOARD-A");
    EXPECT_TRUE(kbCapsLockState[0]);
    EXPECT_FALSE(kbNumLockState[0]);
    EXPECT_TRUE(kbScrollLockState[0]);
    EXPECT_EQ(currentKeyboard, 0);
    EXPECT_FALSE(keyboardAssignedToMouseSolid[0]);
}

// The keyboard is matched by its name, not its handle: the new handle takes slot 0 and the count
// stays 2.
TEST_F(RawKeyboard, AReconnectedKeyboardKeepsItsIndex) {
    registerTwo();
    const raw::Device again = raw::device(0x99, "KEYBOARD-A");
    kb::up(again, kb::VK_A);
    EXPECT_EQ(keyboardCount, 2);
    EXPECT_EQ(keyboards[0], again.handle);
}

// Fills every slot with distinct names; the next new name returns false, is not registered and
// leaves no decision. The buffer is cleared first so that the filling keys' decisions cannot mask
// one.
TEST_F(RawKeyboard, ASixtyFifthKeyboardIsRefused) {
    for (uintptr_t i = 0; i < MAX_DEVICES; ++i) {
        kb::up(raw::device(0x1000 + i, "KB-" + std::to_string(i)), kb::VK_A);
    }
    ASSERT_EQ(keyboardCount, MAX_DEVICES);
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    keyDecisionBuffer.clear();
    lastKeyWasScreenSwitch = false;
    EXPECT_FALSE(processRawKeyboardInput(raw::key(raw::device(0x2000, "KB-64"), kb::VK_A, true)));
    EXPECT_EQ(keyboardCount, MAX_DEVICES);
    EXPECT_TRUE(keyDecisionBuffer.empty());
}

// Registering alone installs nothing; the first event after two keyboards exist installs the
// library once, and later events leave it alone.
TEST_F(RawKeyboard, TheLibraryIsInstalledByTheFirstEventAfterTheSecondKeyboardRegistered) {
    registerKeyboards({&kb::A, &kb::B});
    EXPECT_FALSE(services.called("installLibrary"));
    kb::up(kb::B, kb::VK_A);
    EXPECT_EQ(services.count("installLibrary"), 1u);
    EXPECT_TRUE(dllKeyHookInstalled);
    kb::up(kb::A, kb::VK_A);
    EXPECT_EQ(services.count("installLibrary"), 1u);
}

// A null-handle device, a paused program and multi-keyboard switched off each return false before
// C is registered, so the count stays 2.
TEST_F(RawKeyboard, InjectedPausedOrSwitchedOffInputIsNotProcessed) {
    registerTwo();
    EXPECT_FALSE(kb::down(raw::Device{nullptr, ""}, kb::VK_A));
    programPaused = true;
    EXPECT_FALSE(kb::down(kb::C, kb::VK_A));
    programPaused = false;
    multiKeyboardEnabled = false;
    EXPECT_FALSE(kb::down(kb::C, kb::VK_A));
    EXPECT_EQ(keyboardCount, 2);
    EXPECT_TRUE(keyDecisionBuffer.empty());
}

// A and B differ on two locks (caps: A off, B on; num: A on, B off), so each of those locks gets a
// press and release marked as injected. The key itself follows with its scan code and extended
// flag and carries no marker. All five go out in one batch, then the fake records a 1 ms sleep.
TEST_F(RawKeyboard, AnotherKeyboardsKeyIsRedirectedWithItsLockStatesInOneBatch) {
    registerTwo();
    kbCapsLockState[1] = true;  // B had Caps Lock on
    kbNumLockState[0] = true;   // A had Num Lock on
    later();
    EXPECT_TRUE(kb::down(kb::B, kb::VK_RIGHT, 0x4D, true));
    EXPECT_TRUE(services.called("focus " + std::to_string(0xA1)));
    EXPECT_EQ(currentMouse, 1);
    EXPECT_EQ(previousMouse, 0);
    EXPECT_TRUE(currentMouseChanged);
    ASSERT_EQ(services.sent.size(), 1u);
    const std::vector<KeyInput> inputs = lastSent();
    ASSERT_EQ(inputs.size(), 5u);
    // Caps Lock comes before Num Lock, each pressed and then released.
    const struct {
        uint16_t vk;
        bool keyUp;
    } expected[] = {{kb::VK_CAPITAL, false},
                    {kb::VK_CAPITAL, true},
                    {kb::VK_NUMLOCK, false},
                    {kb::VK_NUMLOCK, true}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(inputs[i].virtualKey, expected[i].vk);
        EXPECT_EQ(inputs[i].keyUp, expected[i].keyUp);
        EXPECT_EQ(inputs[i].scanCode, 0);
        EXPECT_EQ(inputs[i].extraInfo, INJECTED_INPUT_MARKER);
    }
    EXPECT_EQ(inputs[4].virtualKey, kb::VK_RIGHT);
    EXPECT_EQ(inputs[4].scanCode, 0x4D);
    EXPECT_TRUE(inputs[4].extended);
    EXPECT_FALSE(inputs[4].keyUp);
    EXPECT_EQ(inputs[4].extraInfo, 0u);
    EXPECT_TRUE(services.called("sleep 1"));
    EXPECT_EQ(currentKeyboard, 1);
    // The application that had the key swallows it; the copy passes where it was sent.
    EXPECT_EQ(askFrom(window0, kb::VK_RIGHT), 1);
    EXPECT_EQ(askFrom(window1, kb::VK_RIGHT), 0);
    EXPECT_TRUE(keyDecisionBuffer.empty());
}

// A is current and its mouse's window is in front: decision 0 is recorded, nothing is sent, and
// false lets the key pass.
TEST_F(RawKeyboard, TheCurrentKeyboardOnItsMousesWindowIsNotRedirected) {
    registerTwo();
    EXPECT_FALSE(kb::down(kb::A, kb::VK_A));
    EXPECT_TRUE(services.sent.empty());
    ASSERT_EQ(keyDecisionBuffer.size(), 1u);
    EXPECT_EQ(keyDecisionBuffer.back().decision, 0);
}

// With that class in front, nothing is sent, but the key is still taken and B becomes current.
TEST_F(RawKeyboard, NothingIsSentIntoTheSystemsOwnInputSurfaces) {
    registerTwo();
    services.frontClass = L"Windows.UI.Core.CoreWindow";
    later();
    EXPECT_TRUE(kb::down(kb::B, kb::VK_A));
    EXPECT_TRUE(services.sent.empty());
    EXPECT_EQ(currentKeyboard, 1);
}

// The keyboards' lock states match, so nothing is sent. Then A's Num Lock is made to differ and A
// presses Caps Lock: only Num Lock is toggled, because the hardware press delivers Caps itself.
TEST_F(RawKeyboard, ALockKeyOfAnotherKeyboardIsDeliveredOnce) {
    registerTwo();
    later();
    EXPECT_TRUE(kb::down(kb::B, kb::VK_CAPITAL));
    // Same lock states: nothing to toggle, and the hardware press is the one delivery.
    EXPECT_TRUE(services.sent.empty());
    kb::up(kb::B, kb::VK_CAPITAL);
    // Clears the key-down flags so that the switch back to A is not blocked by the held-key rule.
    checkIsAnyKeyDown(false);
    kbNumLockState[0] = true;
    later();
    EXPECT_TRUE(kb::down(kb::A, kb::VK_CAPITAL));
    ASSERT_EQ(services.sent.size(), 1u);
    for (const KeyInput& input : lastSent()) {
        EXPECT_EQ(input.virtualKey, kb::VK_NUMLOCK);
    }
}

// With A holding 0x42, B's key is taken but nothing is sent and A stays current.
TEST_F(RawKeyboard, WhileAKeyboardHoldsAKeyAnotherKeyboardsKeyIsSwallowedNotResent) {
    registerTwo();
    kb::down(kb::A, 0x42);  // held on A
    later();
    EXPECT_TRUE(kb::down(kb::B, kb::VK_A));
    EXPECT_TRUE(services.sent.empty());
    EXPECT_EQ(currentKeyboard, 0);
}

TEST_F(RawKeyboard, AKeyUpCheckClearsOnlyKeyboardsThatHoldNoKey) {
    registerTwo();
    kb::down(kb::A, 0x42);
    // heldNow is what the system reports as held, which the key-up check consults.
    services.heldNow = {0x42};
    later();
    kb::down(kb::B, kb::VK_A);
    kb::up(kb::B, kb::VK_A);
    checkIsAnyKeyDown(false);
    EXPECT_TRUE(kbIsAnyKeyDown[0]);  // A still holds its key
    EXPECT_FALSE(kbIsAnyKeyDown[1]);
    services.heldNow.clear();  // A's release went unseen, but the system holds nothing
    checkIsAnyKeyDown(false);
    EXPECT_FALSE(kbIsAnyKeyDown[0]);
}

// At exactly 32 ms the keys count as mixed typing: the switch time is recorded, and false lets the
// key pass unredirected.
TEST_F(RawKeyboard, KeysWithin32MsOfAnotherKeyboardAreMixedTyping) {
    registerTwo();
    kb::down(kb::A, 0x42);
    kb::up(kb::A, 0x42);
    services.clock += 32;
    EXPECT_FALSE(kb::down(kb::B, kb::VK_A));
    EXPECT_TRUE(mixedKeyboardActions);
    EXPECT_EQ(lastKeyboardSwitchOccurred, services.clock);
    EXPECT_TRUE(services.sent.empty());
    // Key-up checks within 100 ms of the last switch renew it; the first one after ends it.
    services.clock += 100;
    checkIsAnyKeyDown(false);
    EXPECT_TRUE(mixedKeyboardActions);
    services.clock += 101;
    checkIsAnyKeyDown(false);
    EXPECT_FALSE(mixedKeyboardActions);
}

// The flag covers one key only: B's key is not redirected, and the flag is cleared.
TEST_F(RawKeyboard, TheKeyAfterTheScreenSwitchMacroStaysWhereItIs) {
    registerTwo();
    lastKeyWasScreenSwitch = true;
    later();
    EXPECT_FALSE(kb::down(kb::B, kb::VK_A));
    EXPECT_FALSE(lastKeyWasScreenSwitch);
    EXPECT_TRUE(services.sent.empty());
}

// A third keyboard with two mice is marked -2 with no window. With the switch flag set and mouse 1
// current, its next key claims window1 and clears the flag; later, with window0 in front, its key
// brings window1 back.
TEST_F(RawKeyboard, AWindowAssignedKeyboardTakesTheClickedWindowAndReturnsToIt) {
    registerTwo();
    kb::up(kb::C, kb::VK_A);  // a third keyboard: more keyboards than mice, window-assigned
    ASSERT_EQ(keyboardAssignedToMouse[2], -2);
    EXPECT_EQ(keyboardAssignedToWindow[2], nullptr);
    switchWindowAssignedKeyboard = true;
    currentMouse = 1;
    later();
    EXPECT_TRUE(kb::down(kb::C, kb::VK_A));  // not the current keyboard
    kb::up(kb::C, kb::VK_A);
    EXPECT_EQ(keyboardAssignedToWindow[2], window1);
    EXPECT_FALSE(switchWindowAssignedKeyboard);
    checkIsAnyKeyDown(false);
    services.front = window0;
    later();
    EXPECT_TRUE(kb::down(kb::C, kb::VK_A));  // the current keyboard, its window not in front
    EXPECT_EQ(services.front, window1);
}

// Ten plus this event makes eleven without the hook, so it is dropped and the hook is reported
// dead. During keyboard assignment the same record is processed and the counter goes back to zero.
TEST_F(RawKeyboard, ElevenEventsWithoutTheLowLevelHookDropTheEventOutsideAnAssignment) {
    registerTwo();
    keyRawInputEventsWithoutHook = 10;
    later();
    const RawInputRecord press = raw::key(kb::B, kb::VK_A, true);
    EXPECT_FALSE(processRawKeyboardInput(press));
    EXPECT_TRUE(services.called("keyHookDead"));
    EXPECT_TRUE(keyDecisionBuffer.empty());
    setKeyboardAssignmentPhase(PHASE_SELECT_KEYBOARD);
    EXPECT_TRUE(processRawKeyboardInput(press));  // an assignment keeps raw keys working
    EXPECT_EQ(watchdogCount(WatchdogCounter::KeyHookEventsWithoutRawInput), 0);
}

// kb::up zeroes the counter before processing, so zero afterwards shows that this event added
// nothing while the configuration window was in front.
TEST_F(RawKeyboard, TheConfigurationWindowInFrontDoesNotCountTowardsTheWatchdog) {
    registerTwo();
    guiWnd = reinterpret_cast<WindowHandle>(0xC0);
    services.front = guiWnd;
    kb::up(kb::A, kb::VK_A);
    EXPECT_EQ(keyRawInputEventsWithoutHook, 0);
}

}  // namespace
