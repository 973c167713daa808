// The focus return of a key press with two keyboards: the low-level hook notes it for the key it
// saw, and the key's own keyboard takes it with that key's raw input and meets the focus return's
// rules (the window on its mouse's screen, a touch on the mouse's own screen, the shell's
// windows); without the library's hook the low-level hook gives the focus back itself.
#include <gtest/gtest.h>

#include "input/focus_return/keyboard_focus_return_due.h"
#include "input/hooks/key_hook_logic.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "tests/input/hooks/fake_key_hook_services.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"

namespace {

constexpr uint16_t VK_H = 'H';
constexpr uint16_t VK_I = 'I';

KeyboardFocusReturnDue dueFor(uint16_t vk, int64_t atMs) {
    KeyboardFocusReturnDue due;
    due.virtualKey = vk;
    due.notedMs = atMs;
    due.lastMoveWasPen = true;
    return due;
}

class KeyboardFocusReturnDueTest : public ::testing::Test {
  protected:
    void SetUp() override { forgetKeyboardFocusReturnDue(); }
    void TearDown() override { forgetKeyboardFocusReturnDue(); }
};

TEST_F(KeyboardFocusReturnDueTest, OnlyTheNotedKeysOwnRawInputTakesIt) {
    noteKeyboardFocusReturnDue(dueFor(VK_H, 1000));
    EXPECT_FALSE(takeKeyboardFocusReturnDue(VK_I, 1005)) << "a key typed before it, read late";
    ASSERT_TRUE(takeKeyboardFocusReturnDue(VK_H, 1010));
    EXPECT_FALSE(takeKeyboardFocusReturnDue(VK_H, 1020)) << "taken once";
}

TEST_F(KeyboardFocusReturnDueTest, NoLaterKeyTakesOneLeftBehind) {
    // Its key made no raw input (the listener was off): a later press of the same key is no
    // focus return.
    noteKeyboardFocusReturnDue(dueFor(VK_H, 1000));
    EXPECT_FALSE(takeKeyboardFocusReturnDue(VK_H, 1000 + KEYBOARD_FOCUS_RETURN_DUE_MS + 1));
    noteKeyboardFocusReturnDue(dueFor(VK_H, 5000));
    EXPECT_FALSE(takeKeyboardFocusReturnDue(VK_H, 4990)) << "read before it was noted";
}

TEST_F(KeyboardFocusReturnDueTest, TheFirstKeyAfterATouchKeepsItsFocusReturn) {
    noteKeyboardFocusReturnDue(dueFor(VK_H, 1000));
    noteKeyboardFocusReturnDue(dueFor(VK_I, 1010));
    EXPECT_TRUE(takeKeyboardFocusReturnDue(VK_H, 1020));
    // Once the first is out of date, a new one is noted.
    noteKeyboardFocusReturnDue(dueFor(VK_H, 1000));
    noteKeyboardFocusReturnDue(dueFor(VK_I, 1000 + KEYBOARD_FOCUS_RETURN_DUE_MS + 1));
    EXPECT_TRUE(takeKeyboardFocusReturnDue(VK_I, 1000 + KEYBOARD_FOCUS_RETURN_DUE_MS + 2));
}

struct DecisionRow {
    const char* name;
    bool touch = true;
    bool foregroundChange = false;
    int32_t lastPenScreen = 1;
    bool dontReturnSameScreen = true;
    PointI windowMonitor{0, 0};
    bool monitorReadable = true;
    const wchar_t* front = L"Notepad";
    KeyboardFocusReturnStep step;
};

TEST(KeyboardFocusReturnDecision, TheFocusReturnsRulesHoldForTheKeyboardsWindow) {
    const DecisionRow rows[] = {
        {.name = "a touch on another screen", .step = KeyboardFocusReturnStep::BringWindow},
        {.name = "a touch on the mouse's own screen",
         .lastPenScreen = 0,
         .step = KeyboardFocusReturnStep::RememberFrontWindow},
        {.name = "a touch on the mouse's own screen, the option off",
         .lastPenScreen = 0,
         .dontReturnSameScreen = false,
         .step = KeyboardFocusReturnStep::BringWindow},
        {.name = "the window on another screen than its mouse",
         .windowMonitor = {1920, 0},
         .step = KeyboardFocusReturnStep::None},
        {.name = "the window's monitor unreadable",
         .monitorReadable = false,
         .step = KeyboardFocusReturnStep::None},
        {.name = "a shell flyout in front",
         .front = L"Shell_Flyout",
         .step = KeyboardFocusReturnStep::ShellKeepsFocus},
        {.name = "a start menu in front",
         .front = L"OpenShell.Menu",
         .step = KeyboardFocusReturnStep::ShellKeepsFocus},
        {.name = "another program in front on another monitor",
         .touch = false,
         .foregroundChange = true,
         .lastPenScreen = 0,
         .step = KeyboardFocusReturnStep::BringWindow},
    };
    for (const DecisionRow& row : rows) {
        KeyboardFocusReturnDue due = dueFor(VK_H, 0);
        due.lastMoveWasPen = row.touch;
        due.foregroundChangeEventOccurred = row.foregroundChange;
        due.lastPenScreen = row.lastPenScreen;
        KeyboardFocusReturnFacts facts;
        facts.monitorReadable = row.monitorReadable;
        facts.monitorTopLeft = row.windowMonitor;
        facts.mouse = 0;
        facts.mouseScreen = 0;
        facts.mouseScreenTopLeft = {0, 0};
        facts.dontReturnOnPenUpSameScreen = row.dontReturnSameScreen;
        facts.frontClassName = row.front;
        EXPECT_EQ(decideKeyboardFocusReturn(due, facts), row.step) << row.name;
    }
}

// Keyboards A (mouse 0, window WA) and B (mouse 1, window WB); A and mouse 0 in use, a touch
// made X the window in front; WA and mouse 0 on the first screen. Each key goes through the
// low-level hook first, then, unless the hook held it, through raw input.
class KeyFocusReturnWithTwoKeyboards : public KeyboardStateTest {
  protected:
    FakeKeyHookServices hook;
    WindowHandle x = reinterpret_cast<WindowHandle>(0xE0);

    void SetUp() override {
        KeyboardStateTest::SetUp();
        forgetKeyboardFocusReturnDue();
        registerKeyboards({&kb::A, &kb::B});
        kb::up(kb::A, kb::VK_A);  // installs the library
        ASSERT_TRUE(dllKeyHookInstalled);
        screenCount = 2;
        {
            std::lock_guard<std::mutex> lock(screensMutex);
            screens[0] = ScreenInfo{0, 0, 1920, 1080, 1.0f};
            screens[1] = ScreenInfo{1920, 0, 1280, 1024, 1.0f};
        }
        services.monitorOf[window0] = {0, 0};
        currentKeyboard = 0;
        currentMouse = 0;
        currentFocusedMouse = 0;
        currentMouseIsAmbiguous = false;
        services.front = x;
        lastMoveWasPen = true;
        keysUpSinceLastPen = 0;
        lastPenScreen = 1;
        services.clock += 1000;
        services.calls.clear();
    }
    void TearDown() override { forgetKeyboardFocusReturnDue(); }

    // The hook's verdict; the key's raw input follows unless the hook held the key.
    KeyVerdict press(const raw::Device& keyboard, uint16_t vk, uint32_t hookFlags = 0) {
        hook.clock = services.clock;
        KeyHookEvent event;
        event.virtualKey = vk;
        event.flags = hookFlags;
        const KeyVerdict verdict = handleKeyHookEvent(true, HOOK_KEYDOWN, event, hook);
        if (verdict == KeyVerdict::Pass) {
            redirected = kb::down(keyboard, vk);
        }
        kb::up(keyboard, vk);
        checkIsAnyKeyDown(false);
        services.clock += 100;
        return verdict;
    }
    bool broughtBack() const { return services.called("focus 160"); }  // WA, 0xA0
    bool redirected = false;
};

TEST_F(KeyFocusReturnWithTwoKeyboards, ATouchOnAnotherScreenBringsTheKeyboardsWindowBack) {
    EXPECT_EQ(press(kb::A, VK_H), KeyVerdict::Pass);
    EXPECT_TRUE(redirected);
    EXPECT_TRUE(broughtBack());
}

TEST_F(KeyFocusReturnWithTwoKeyboards, ATouchOnTheMousesOwnScreenKeepsTheKeyInTheTouchedWindow) {
    lastPenScreen = 0;
    press(kb::A, VK_H);
    EXPECT_FALSE(redirected);
    EXPECT_FALSE(broughtBack());
    EXPECT_EQ(foregroundWindows[0].load(), x) << "the touched window becomes the mouse's";
    press(kb::A, VK_I);
    EXPECT_FALSE(redirected) << "and the keyboard's keys stay there";
}

TEST_F(KeyFocusReturnWithTwoKeyboards, AWindowOffItsMousesScreenOrAShellWindowKeepsTheFocus) {
    services.monitorOf[window0] = {1920, 0};
    press(kb::A, VK_H);
    EXPECT_FALSE(redirected) << "the window is not on its mouse's screen";
    EXPECT_EQ(foregroundWindows[0].load(), window0);

    SetUp();
    services.frontClass = L"Shell_Flyout";
    press(kb::A, VK_H);
    EXPECT_FALSE(redirected) << "a shell flyout in front keeps the key";
    EXPECT_FALSE(broughtBack());
}

TEST_F(KeyFocusReturnWithTwoKeyboards, WithoutTheLibraryTheHookGivesTheFocusBackItself) {
    dllKeyHookInstalled = false;
    services.library.refuses = true;
    EXPECT_EQ(press(kb::A, VK_H), KeyVerdict::Swallow);
    EXPECT_TRUE(hook.called("focus(160)"));
}

// The focus return belongs to the key the hook saw it for; nothing else moves the focus later.
TEST_F(KeyFocusReturnWithTwoKeyboards, NoLaterKeyTakesAFocusReturnThatWasNotItsOwn) {
    press(kb::A, kb::VK_VOLUME_UP);  // ignored: not decided, but it was its key
    keysUpSinceLastPen = 2;
    press(kb::A, VK_H);
    EXPECT_FALSE(redirected) << "after an ignored key";

    SetUp();
    hook.clock = services.clock;
    KeyHookEvent event;
    event.virtualKey = VK_H;
    handleKeyHookEvent(true, HOOK_KEYDOWN, event, hook);  // no raw input: the listener is off
    keysUpSinceLastPen = 2;
    services.clock += KEYBOARD_FOCUS_RETURN_DUE_MS + 1;
    press(kb::A, VK_H);
    EXPECT_FALSE(redirected) << "after a key that made no raw input";

    SetUp();
    press(kb::A, VK_H, HOOK_FLAG_INJECTED);
    EXPECT_FALSE(redirected) << "after an injected key (a copy of this program's)";
}

}  // namespace
