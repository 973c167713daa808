// Where a redirected key's copy may go, read off the system: a window counts as having the
// keyboard focus when it, or the dialog it owns, is in front and the focus is in it or one of
// its child windows, whichever thread owns that child.
#include <windows.h>

#include <gtest/gtest.h>

#include "input/focus_return/focus_return.h"
#include "input/multi_keyboard/keyboard_input_services_win32.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/input/thread_window_win32.h"

namespace {

using wintest::ThreadWindow;

::testing::AssertionResult keyboardFocusComesTo(HWND window) {
    KeyboardInputServices& services = systemKeyboardInputServices();
    return waits::waitUntil([&] { return services.keyboardFocusIn(window); }, 3000,
                            "the keyboard focus in the window", driver::pumpMessages, 10);
}

TEST(KeyboardFocusFacts, AWindowWhoseFocusIsInAChildOfAnotherThreadHasIt) {
    ThreadWindow frame(300, 100);
    ASSERT_NE(frame.window(), nullptr);
    ThreadWindow content(ThreadWindow::Kind::Child, frame.window(), 0, 0);
    ASSERT_NE(content.window(), nullptr);
    ThreadWindow other(700, 100);
    setForegroundAndFocusSoon(frame.window());
    ASSERT_TRUE(waits::waitUntil([&] { return GetForegroundWindow() == frame.window(); }, 3000,
                                 "the frame in front", driver::pumpMessages, 10));
    ASSERT_TRUE(content.takeFocus());
    EXPECT_TRUE(keyboardFocusComesTo(frame.window()))
        << "the focus is in the frame's child, on another thread";
    EXPECT_FALSE(systemKeyboardInputServices().keyboardFocusIn(other.window()));
}

TEST(KeyboardFocusFacts, AWindowWhoseDialogIsInFrontHasIt) {
    ThreadWindow owner(300, 100);
    ASSERT_NE(owner.window(), nullptr);
    ThreadWindow dialog(ThreadWindow::Kind::Owned, owner.window(), 350, 100);
    ASSERT_NE(dialog.window(), nullptr);
    ThreadWindow other(700, 100);
    setForegroundAndFocusSoon(dialog.window());
    ASSERT_TRUE(waits::waitUntil([&] { return GetForegroundWindow() == dialog.window(); }, 3000,
                                 "the dialog in front", driver::pumpMessages, 10));
    ASSERT_TRUE(dialog.takeFocus());
    EXPECT_TRUE(keyboardFocusComesTo(owner.window())) << "its dialog is in front";
    EXPECT_FALSE(systemKeyboardInputServices().keyboardFocusIn(other.window()));
}

}  // namespace
