// The watchdog on the most common desk: one mouse and one keyboard, multi mouse and multi
// keyboard off. A low-level hook that the system stopped calling while raw input goes on asks for
// the reset; a user who simply does nothing asks for nothing.
#include <gtest/gtest.h>

#include "input/hooks/key_hook_logic.h"
#include "input/hooks/mouse_hook_logic.h"
#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "input/raw_input/raw_input_processing.h"
#include "input/watchdogs/watchdogs.h"
#include "state/globals.h"
#include "tests/input/fake_mouse_input_services.h"
#include "tests/input/hooks/fake_key_hook_services.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/raw_input/raw_input_player.h"

namespace {

const raw::Device MOUSE = raw::device(0x100, "\\\\?\\HID#VID_1234&PID_1000#mouse");
const raw::Device KEYBOARD = raw::device(0x200, "\\\\?\\HID#VID_1234&PID_2000#keyboard");
constexpr uint32_t VK_A = 0x41;

class OneMouseOneKeyboardWatchdog : public MouseInputStateTest {
  protected:
    FakeKeyboardInputServices& keyboardServices = installedFakeKeyboardServices();
    FakeKeyHookServices keyHookServices;

    void SetUp() override {
        MouseInputStateTest::SetUp();
        keyboardServices = FakeKeyboardInputServices{};
        multiMouseEnabled = false;
        multiKeyboardEnabled = false;
        mouseCount = 1;
        keyboardCount = 0;
        returnKeyboardFocus = false;
        returnFocusOnMouseChange = false;
        programPaused = false;
        setWatchdogCount(WatchdogCounter::MouseRawInputEventsWithoutHook, 0);
        keyRawInputEventsWithoutHook = 0;
        lastAttemptedHookAndRawInputInstall = 0;
    }

    bool mouseHookAskedForReset() const { return services.called("hookDead"); }
    bool keyHookAskedForReset() const { return keyboardServices.called("keyHookDead"); }

    void rawMove() { processRawMouseInput(raw::mouseMove(MOUSE, 1, 0)); }
    void hookMove() {
        MouseHookEvent event;
        event.point = {501, 400};
        hookCallbackLock = false;
        handleMouseHookEvent(HOOK_MOUSEMOVE, event, services);
    }
    void rawKey(bool down) { processRawKeyboardInput(raw::key(KEYBOARD, VK_A, down)); }
    void hookKey(bool down) {
        KeyHookEvent event;
        event.virtualKey = VK_A;
        hookCallbackLock = false;
        handleKeyHookEvent(true, down ? HOOK_KEYDOWN : HOOK_KEYUP, event, keyHookServices);
    }
};

TEST_F(OneMouseOneKeyboardWatchdog, WhileBothPathsSeeTheInputNothingIsAskedFor) {
    for (int i = 0; i < 500; ++i) {
        rawMove();
        hookMove();
        rawKey(i % 2 == 0);
        hookKey(i % 2 == 0);
        services.clock += 8;
        keyboardServices.clock += 8;
    }
    EXPECT_FALSE(mouseHookAskedForReset());
    EXPECT_FALSE(keyHookAskedForReset());
}

TEST_F(OneMouseOneKeyboardWatchdog, AMouseHookNoLongerCalledAsksForTheReset) {
    rawMove();
    hookMove();
    // The system removed the hook: the mouse still moves, the hook hears nothing of it.
    for (int i = 0; i < 40; ++i) {
        rawMove();
    }
    EXPECT_FALSE(mouseHookAskedForReset());
    rawMove();
    EXPECT_TRUE(mouseHookAskedForReset());
}

TEST_F(OneMouseOneKeyboardWatchdog, AKeyHookNoLongerCalledAsksForTheReset) {
    rawKey(true);
    hookKey(true);
    for (int i = 0; i < 10; ++i) {
        rawKey(i % 2 != 0);
    }
    EXPECT_FALSE(keyHookAskedForReset());
    rawKey(true);
    EXPECT_TRUE(keyHookAskedForReset());
    EXPECT_EQ(keyboardCount, 0);  // multi keyboard is off: the keys are only counted
}

TEST_F(OneMouseOneKeyboardWatchdog, AQuietUserAsksForNothing) {
    rawMove();
    hookMove();
    rawKey(true);
    hookKey(true);
    // An hour without input, then the user comes back: both paths report again.
    services.clock += 3'600'000;
    keyboardServices.clock += 3'600'000;
    EXPECT_FALSE(mouseHookAskedForReset());
    EXPECT_FALSE(keyHookAskedForReset());
    for (int i = 0; i < 100; ++i) {
        hookMove();
        rawMove();
        hookKey(i % 2 != 0);
        rawKey(i % 2 != 0);
    }
    EXPECT_FALSE(mouseHookAskedForReset());
    EXPECT_FALSE(keyHookAskedForReset());
}

}  // namespace
