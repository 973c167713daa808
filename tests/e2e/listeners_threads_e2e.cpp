// Corvane's input threads seen from outside: two invisible listener windows on two threads of
// their own, mouse 0's two ghost-pointer windows, and a low-level mouse hook that the
// injected input goes through on the mouse-input thread.
#include <gtest/gtest.h>

#include <string>

#include "state/log_messages.h"
#include "state/window_names.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/hidden_tool_window.h"
#include "tests/e2e/mouse_hook_timing.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/e2e/product_log.h"

namespace {

std::string titleOf(HWND window) {
    char title[256] = {};
    GetWindowTextA(window, title, sizeof(title));
    return title;
}

class CorvaneInputThreads : public ::testing::Test {
  protected:
    e2e::PortableCorvane corvane{L"input_threads"};
    e2e::OwnWindow mouseListener;
    e2e::OwnWindow keyboardListener;

    void SetUp() override {
        ASSERT_TRUE(corvane.start());
        const auto mouse = corvane.waitForWindows(MOUSE_LISTENER_CLASS, 1, 20000);
        const auto keyboard = corvane.waitForWindows(KEYBOARD_LISTENER_CLASS, 1, 20000);
        ASSERT_EQ(mouse.size(), 1u);
        ASSERT_EQ(keyboard.size(), 1u);
        mouseListener = mouse.front();
        keyboardListener = keyboard.front();
        // A window is found as soon as it exists; its creation shows it only at the end.
        ASSERT_TRUE(waits::waitUntil(
            [&] {
                return IsWindowVisible(mouseListener.window) &&
                       IsWindowVisible(keyboardListener.window);
            },
            5000, "both listener windows made", driver::pumpMessages));
    }
};

TEST_F(CorvaneInputThreads, ListenerWindowsAreInvisibleAndOnTwoThreads) {
    EXPECT_EQ(titleOf(mouseListener.window), "CVN Raw Input Mouse Receiver");
    EXPECT_EQ(titleOf(keyboardListener.window), "CVN Raw Input Keyboard Receiver");
    driver::expectHiddenToolWindow(mouseListener.window);
    driver::expectHiddenToolWindow(keyboardListener.window);
    EXPECT_NE(mouseListener.threadId, keyboardListener.threadId);
    for (const e2e::OwnWindow& tray : corvane.windowsOfClass(TRAY_WINDOW_CLASS)) {
        EXPECT_NE(tray.threadId, mouseListener.threadId);  // neither runs on the main thread
        EXPECT_NE(tray.threadId, keyboardListener.threadId);
    }
}

TEST_F(CorvaneInputThreads, Mouse0HasItsTwoGhostPointerWindows) {
    const auto ghosts = corvane.waitForWindows(GHOST_POINTER_CLASS, 2, 10000);
    ASSERT_EQ(ghosts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(titleOf(ghosts[i].window), "Corvane Pointer");
        EXPECT_EQ(ghosts[i].threadId, mouseListener.threadId);
        driver::expectToolWindowStyles(ghosts[i].window);
    }
    // A window gets its mouse number right after it is made, so a window just found may not
    // carry it yet: 0 for the normal ghost, -100 for the inverted one.
    LONG_PTR userData[2] = {};
    const auto numbered = [&] {
        for (size_t i = 0; i < 2; ++i) {
            userData[i] = GetWindowLongPtrA(ghosts[i].window, GWLP_USERDATA);
        }
        return userData[0] + userData[1] == -100;
    };
    EXPECT_TRUE(
        waits::waitUntil(numbered, 5000, "both ghost pointers numbered", driver::pumpMessages));
    EXPECT_TRUE(userData[0] == 0 || userData[1] == 0);
}

// The system hands each injected move to every low-level mouse hook and waits for its answer;
// with Corvane's mouse-input thread held, the move waits until the system gives up on it.
TEST_F(CorvaneInputThreads, InjectedMovesGoThroughTheMouseHookOnTheMouseInputThread) {
    const auto ghosts = corvane.waitForWindows(GHOST_POINTER_CLASS, 2, 10000);
    ASSERT_EQ(ghosts.size(), 2u);
    ASSERT_TRUE(e2e::letTheFirstMoveHideTheGhosts(ghosts.at(0).window, ghosts.at(1).window));
    EXPECT_TRUE(e2e::moveHeldWhileSuspended(mouseListener.threadId));
    EXPECT_TRUE(e2e::moveFreeWhileSuspended(keyboardListener.threadId));
    EXPECT_LT(e2e::millisecondsToInjectAMove(), e2e::FREE_MOVE_MS);
    EXPECT_TRUE(corvane.running());
}

// Another program's close request is refused: both windows stay and keep their threads. A
// closed window would be gone within milliseconds; a message sent cannot show it, since sent
// messages are handled before posted ones.
TEST_F(CorvaneInputThreads, ListenerWindowsSurviveACloseFromAnotherProgram) {
    ASSERT_TRUE(PostMessageA(mouseListener.window, WM_CLOSE, 0, 0));
    ASSERT_TRUE(PostMessageA(keyboardListener.window, WM_CLOSE, 0, 0));
    EXPECT_TRUE(waits::nothingWithin(
        1500,
        [this] { return !IsWindow(mouseListener.window) || !IsWindow(keyboardListener.window); },
        "a listener window closing"));
    EXPECT_TRUE(IsWindow(mouseListener.window));
    EXPECT_TRUE(IsWindow(keyboardListener.window));
    EXPECT_EQ(corvane.windowsOfClass(MOUSE_LISTENER_CLASS).size(), 1u);
    EXPECT_EQ(corvane.windowsOfClass(KEYBOARD_LISTENER_CLASS).size(), 1u);
    EXPECT_TRUE(corvane.running());
}

// With one mouse and one keyboard (multi keyboard off), quitting from the tray menu asks both
// input threads to end and waits for them: each leaves its loop and says so before the last line
// of the shutdown.
TEST(CorvaneInputThreadsAtQuit, BothEndInOrderWithTheDefaultSettings) {
    constexpr WPARAM COMMAND_QUIT = 3;
    const e2e::ProductFolderForLog log;
    e2e::PortableCorvane corvane{L"input_threads_quit",
                                 e2e::classicSettings() + "enable_logging=ON\n"};
    ASSERT_TRUE(corvane.start());
    ASSERT_EQ(corvane.waitForWindows(MOUSE_LISTENER_CLASS, 1, 20000).size(), 1u);
    ASSERT_EQ(corvane.waitForWindows(KEYBOARD_LISTENER_CLASS, 1, 20000).size(), 1u);
    const auto tray = corvane.waitForWindows(TRAY_WINDOW_CLASS, 1, 20000);
    ASSERT_EQ(tray.size(), 1u);
    PostMessageA(tray.front().window, WM_COMMAND, COMMAND_QUIT, 0);
    const driver::ProcessResult result = corvane.waitForExit(15000);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    const std::string logged = log.loggedSince();
    const size_t tidy = logged.find(LOG_TIDY_COMPLETE);
    ASSERT_NE(tidy, std::string::npos) << logged;
    EXPECT_LT(logged.find(LOG_MOUSE_LISTENER_CLOSED), tidy) << logged;
    EXPECT_LT(logged.find(LOG_KEYBOARD_LISTENER_CLOSED), tidy) << logged;
}

}  // namespace
