// What a user meets before and around the configuration: the first-run question (either answer
// starts the input handling), and the About and View Keyboard Assignments windows that the
// configuration window opens.
#include <gtest/gtest.h>

#include <string>

#include "state/window_names.h"
#include "tests/driver/driver.h"
#include "tests/e2e/mouse_hook_timing.h"
#include "tests/e2e/portable_corvane.h"
#include "tests/e2e/suspended_thread.h"

namespace {

constexpr DWORD START_MS = 20000;
constexpr DWORD EXIT_MS = 10000;
const char* const DIALOG_CLASS = "cvnDefaultInstWindowClass";
constexpr int CLASSIC_BUTTON = 4;
constexpr int MULTI_BUTTON = 5;
// Buttons of the configuration window.
constexpr int VIEW_ASSIGNMENTS_BUTTON = 211;
constexpr int ABOUT_BUTTON = 223;

std::string multiSettings() {
    return "default_installation_type=MULTI\ninstalled_version=221\n";
}

// A portable copy started without any settings file.
class FirstStart : public ::testing::Test {
  protected:
    void SetUp() override {
        DeleteFileW(corvane_.settingsPath().c_str());
        ASSERT_TRUE(corvane_.start());
    }
    HWND waitForDialog() {
        const auto found = corvane_.waitForWindows(DIALOG_CLASS, 1, START_MS);
        return found.empty() ? nullptr : found.front().window;
    }
    e2e::PortableCorvane corvane_{L"first_start"};
};

TEST_F(FirstStart, ShowsTheQuestionAndClosingItEndsWithoutWritingSettings) {
    HWND dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(driver::windowText(dialog), "Corvane - Initial Configuration Option");
    EXPECT_EQ(driver::controlText(dialog, CLASSIC_BUTTON), "Only One Mouse /\r\nOne Keyboard");
    EXPECT_EQ(driver::controlText(dialog, MULTI_BUTTON), "Multiple Mice\r\nor Multiple Keyboards");
    EXPECT_TRUE(corvane_.windowsOfClass(CONFIG_WINDOW_CLASS).empty());
    EXPECT_TRUE(driver::saveWindowPng(dialog, driver::artifactPath(L"first_run_dialog.png")));

    PostMessageA(dialog, WM_CLOSE, 0, 0);
    const driver::ProcessResult result = corvane_.waitForExit(EXIT_MS);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_FALSE(driver::fileExists(corvane_.settingsPath()));
}

TEST_F(FirstStart, ChoosingSeveralOpensTheConfigurationAndQuittingSavesMulti) {
    HWND dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(driver::pressCommand(dialog, MULTI_BUTTON));
    EXPECT_EQ(corvane_.waitForWindows(CONFIG_WINDOW_CLASS, 1, START_MS).size(), 1u);
    // The configuration window is asked for just before the dialog goes.
    EXPECT_TRUE(driver::waitForNoWindow(DIALOG_CLASS, 5000));
    // The input machinery runs: its listener windows exist.
    EXPECT_EQ(corvane_.waitForWindows(MOUSE_LISTENER_CLASS, 1, START_MS).size(), 1u);
    ASSERT_TRUE(corvane_.closeThroughTray(EXIT_MS));
    EXPECT_NE(driver::readFile(corvane_.settingsPath()).find("default_installation_type=MULTI"),
              std::string::npos);
}

// Whether one key press waits for the given thread of Corvane, held, to go through every
// low-level keyboard hook; fails when the thread could not be held, which times nothing.
::testing::AssertionResult keyHeldWhileSuspended(DWORD threadId) {
    ULONGLONG took = 0;
    {
        const e2e::SuspendedThread held(threadId);
        if (!held.suspended()) {
            return ::testing::AssertionFailure()
                   << "thread " << threadId << " could not be suspended";
        }
        const ULONGLONG before = GetTickCount64();
        driver::injectKey(VK_SHIFT, true);
        driver::injectKey(VK_SHIFT, false);
        took = GetTickCount64() - before;
    }
    return (took >= e2e::HELD_MOVE_MS ? ::testing::AssertionSuccess()
                                      : ::testing::AssertionFailure())
           << "a key press took " << took << " ms with thread " << threadId << " suspended";
}

TEST_F(FirstStart, ChoosingOneMouseStartsTheListenersAndHooksAndQuittingSavesClassic) {
    HWND dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(driver::pressCommand(dialog, CLASSIC_BUTTON));
    EXPECT_EQ(corvane_.waitForWindows(CONFIG_WINDOW_CLASS, 1, START_MS).size(), 1u);
    EXPECT_TRUE(driver::waitForNoWindow(DIALOG_CLASS, 5000));
    // Both input threads run with their listener windows, and mouse 0 has its ghost pointers.
    const auto mouse = corvane_.waitForWindows(MOUSE_LISTENER_CLASS, 1, START_MS);
    ASSERT_EQ(mouse.size(), 1u);
    EXPECT_EQ(corvane_.waitForWindows(KEYBOARD_LISTENER_CLASS, 1, START_MS).size(), 1u);
    const auto ghosts = corvane_.waitForWindows(GHOST_POINTER_CLASS, 2, START_MS);
    ASSERT_EQ(ghosts.size(), 2u);
    ASSERT_TRUE(e2e::letTheFirstMoveHideTheGhosts(ghosts[0].window, ghosts[1].window));
    // The low-level mouse hook runs on the mouse-input thread: held, it holds every move.
    EXPECT_TRUE(e2e::moveHeldWhileSuspended(mouse.front().threadId));
    // The low-level keyboard hook runs on the main thread (the tray window's): held, it holds
    // every key.
    const auto tray = corvane_.windowsOfClass(TRAY_WINDOW_CLASS);
    ASSERT_EQ(tray.size(), 1u);
    EXPECT_TRUE(keyHeldWhileSuspended(tray.front().threadId));
    ASSERT_TRUE(corvane_.closeThroughTray(EXIT_MS));
    const std::string saved = driver::readFile(corvane_.settingsPath());
    EXPECT_NE(saved.find("default_installation_type=CLASSIC"), std::string::npos) << saved;
    EXPECT_NE(saved.find("multi_mouse_enabled=OFF"), std::string::npos) << saved;
}

TEST_F(FirstStart, ClosingTheTrayWindowMeanwhileStillEndsTheProgram) {
    ASSERT_NE(waitForDialog(), nullptr);
    ASSERT_TRUE(corvane_.closeThroughTray(EXIT_MS)) << "the quit was lost in the dialog's loop";
    EXPECT_FALSE(driver::fileExists(corvane_.settingsPath()));
}

// A portable copy that knows its installation type, started with its configuration window.
class ConfigurationOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(corvane_.start(L"/showconfig"));
        const auto found = corvane_.waitForWindows(CONFIG_WINDOW_CLASS, 1, START_MS);
        ASSERT_FALSE(found.empty());
        config_ = found.front().window;
        // The window is found as soon as it exists; its controls come while it is created.
        waits::pollUntil([this] { return GetDlgItem(config_, ABOUT_BUTTON) != nullptr; }, START_MS,
                         waits::sleepFor, 50);
    }
    void TearDown() override { corvane_.closeThroughTray(EXIT_MS); }

    // Presses a button of the configuration window and waits for the window it opens.
    HWND open(int button, const char* className) {
        if (GetDlgItem(config_, button) == nullptr) {
            return nullptr;
        }
        driver::pressCommand(config_, button);
        const auto found = corvane_.waitForWindows(className, 1, START_MS);
        return found.empty() ? nullptr : found.front().window;
    }

    e2e::PortableCorvane corvane_{L"info_windows", multiSettings()};
    HWND config_ = nullptr;
};

TEST_F(ConfigurationOpen, AboutReadsPortableModeForAPortableCopy) {
    ASSERT_NE(GetDlgItem(config_, ABOUT_BUTTON), nullptr);
    HWND about = open(ABOUT_BUTTON, ABOUT_WINDOW_CLASS);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(driver::windowText(about), "About Corvane");
    EXPECT_EQ(driver::controlText(about, 104), "Portable Mode");
    EXPECT_TRUE(driver::saveWindowPng(about, driver::artifactPath(L"about_window_e2e.png")));
    driver::pressCommand(about, 8);
    EXPECT_TRUE(driver::waitForNoWindow(ABOUT_WINDOW_CLASS, 5000));
}

TEST_F(ConfigurationOpen, ViewKeyboardAssignmentsListsTheActiveAssignmentsFirst) {
    ASSERT_NE(GetDlgItem(config_, VIEW_ASSIGNMENTS_BUTTON), nullptr);
    HWND view = open(VIEW_ASSIGNMENTS_BUTTON, VIEW_KEYBOARD_ASSIGNMENTS_CLASS);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(driver::controlText(view, 4).rfind("Active Keyboard Assignments\r\n", 0), 0u);
    EXPECT_TRUE(
        driver::saveWindowPng(view, driver::artifactPath(L"view_keyboard_assignments_e2e.png")));

    // "Assign Keyboards" leaves the pairing prompt on a panel that does not take the focus.
    driver::pressCommand(view, 5);
    const auto panel = corvane_.waitForWindows(ASSIGNMENT_OVERLAY_CLASS, 1, START_MS);
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_TRUE(driver::waitForNoWindow(VIEW_KEYBOARD_ASSIGNMENTS_CLASS, 5000));
    EXPECT_NE(GetForegroundWindow(), panel.front().window);
    EXPECT_TRUE(driver::saveWindowPng(panel.front().window,
                                      driver::artifactPath(L"assignment_overlay_e2e.png")));
}

}  // namespace
