// The View Keyboard Assignments window and the pairing overlay, run by the program's own code in
// the test process: the report, its help icon's tooltip, and "Assign Keyboards" refused with a
// word to the user while the program is paused.
#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>

#include "state/globals.h"
#include "state/settings_globals.h"
#include "state/thread_messages.h"
#include "state/window_names.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/ui/ui_windows_fixture_win32.h"
#include "ui/assignment_overlay.h"
#include "ui/assignment_report.h"
#include "ui/config_controls.h"
#include "ui/help_texts.h"
#include "ui/keyboard_assignment_windows_win32.h"

namespace {

// Device paths given to the one keyboard and the one mouse as their names, in the form the report
// reads from keyboardNames and mouseNames.
const std::string KEYBOARD =
    "\\\\?\\HID#VID_845E&PID_0002#0&0000&0&0#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";
const std::string MOUSE =
    "\\\\?\\HID#VID_845E&PID_0001#0&0000&0&0#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
// Control ids in the View window: the report text, the Assign Keyboards button and the exit
// button, as the tests send and read them.
constexpr int REPORT_ID = 4;
constexpr int ASSIGN_ID = 5;
constexpr int EXIT_ID = 3;

// The globals hold windows as WindowHandle; each test casts them back to HWND for the Win32 calls.
HWND asWindow(WindowHandle handle) {
    return static_cast<HWND>(handle);
}

class KeyboardAssignmentWindows : public ::testing::Test {
  protected:
    // Sets up one keyboard solidly paired to mouse 0 and one mouse on a single screen the size of
    // the real primary display, so the overlay's placement can be compared with overlayPanelRect
    // for that screen.
    void SetUp() override {
        wintest::registerProgramWindowClasses();
        reset();
        keyboardCount = 1;
        keyboardNames[0] = KEYBOARD;
        keyboardAssignedToMouse[0] = 0;
        keyboardAssignedToMouseSolid[0] = true;
        mouseCount = 1;
        mouseNames[0] = MOUSE;
        // Left and top are 0, so right and bottom are also the screen's width and height.
        const RECT primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        screens[0] = ScreenInfo{.left = primary.left,
                                .top = primary.top,
                                .width = primary.right,
                                .height = primary.bottom};
        screenCount = 1;
        currentMouse = 0;
        onScreen[0] = 0;
        // Stands for the configuration window that the View window hides and brings back.
        gui_ = CreateWindowExA(0, "STATIC", "configuration", WS_POPUP, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        guiWnd = gui_;
    }
    void TearDown() override {
        // Each global is set to null before its window is destroyed, so no code can reach a
        // destroyed window through it; a window a test already closed has left nullptr there and
        // is skipped.
        for (std::atomic<WindowHandle>* window :
             {&viewKeyboardAssignmentsWindow, &assignKeyboardOverlayWindow}) {
            if (HWND w = asWindow(window->exchange(nullptr))) {
                DestroyWindow(w);
            }
        }
        guiWnd = nullptr;
        DestroyWindow(gui_);
        reset();
    }
    static void reset() {
        initialiseArrays();
        applySettings(SettingsState{});
        keyboardCount = 0;
        mouseCount = 0;
        programPaused = false;
        assignKeyboardPhase = AssignKeyboardPhase::None;
    }

    // Opened the way the configuration window opens it.
    static HWND openView() {
        // Window creation runs synchronously on this thread, and several tests read the report
        // right after this returns, so the report is filled in by the time the call ends.
        HWND view =
            CreateWindowExA(WS_EX_TOPMOST, VIEW_KEYBOARD_ASSIGNMENTS_CLASS,
                            "Corvane - View Keyboard Assignments / Mouse Pairings",
                            WS_VISIBLE | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 990,
                            645, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        // The program's code finds the View window through this global, both to refresh it and to
        // forget it when it closes.
        viewKeyboardAssignmentsWindow = view;
        return view;
    }

    static std::string reportText(HWND view) { return driver::controlText(view, REPORT_ID); }

    wintest::ProgramPictures pictures_;
    HWND gui_ = nullptr;
};

TEST_F(KeyboardAssignmentWindows, ViewShowsTheReportAndRefreshesFromAnotherThread) {
    HWND view = openView();
    ASSERT_NE(view, nullptr);
    wintest::settle();
    // The shown report must be exactly what buildKeyboardAssignmentReport makes from a fresh
    // snapshot; the rfind at position 0 below checks that it starts with the heading.
    EXPECT_EQ(reportText(view), buildKeyboardAssignmentReport(snapshotAssignmentReportState()));
    EXPECT_EQ(reportText(view).rfind("Active Keyboard Assignments\r\n", 0), 0u);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(view, ASSIGN_ID)));
    driver::saveWindowPng(view, driver::artifactPath(L"view_keyboard_assignments.png"));

    // An input thread reports a pairing change while the window is open.
    std::thread inputThread([] {
        keyboardAssignedToMouse[0] = -2;
        refreshKeyboardAssignmentsView();
    });
    ASSERT_TRUE(waits::waitUntil(
        [&] { return reportText(view).find("Is window-assigned\r\n") != std::string::npos; }, 3000,
        "the report to list the window assignment", driver::pumpMessages, 10));
    inputThread.join();

    // Called on the thread that owns the window, and the report is checked without pumping, so the
    // refresh must already have happened when the call returns.
    deleteAllKeyboardAssignments(false);
    EXPECT_NE(reportText(view).find("Is provisionally non-assigned\r\n"), std::string::npos);
}

TEST_F(KeyboardAssignmentWindows, ClosingTheViewForgetsItsHandleAndBringsTheConfigurationBack) {
    HWND view = openView();
    ASSERT_NE(view, nullptr);
    SendMessageA(view, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(viewKeyboardAssignmentsWindow.load(), nullptr);
    EXPECT_TRUE(IsWindowVisible(gui_));
    // The handle was forgotten on close, so this refresh must find no window to update.
    refreshKeyboardAssignmentsView();  // must reach no window

    HWND second = openView();
    // The exit button closes the window through the same path as WM_CLOSE, and the handle must be
    // forgotten here too.
    SendMessageA(second, WM_COMMAND, EXIT_ID, 0);
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(viewKeyboardAssignmentsWindow.load(), nullptr);
}

TEST_F(KeyboardAssignmentWindows, AssignKeyboardsIsOffWithoutMultiMouse) {
    multiMouseEnabled = false;
    HWND view = openView();
    ASSERT_NE(view, nullptr);
    // With Multi-Mouse off, the button starts out disabled and the report explains why.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(view, ASSIGN_ID)));
    EXPECT_NE(reportText(view).find("Is window-assigned (Multi-Mouse is not enabled).\r\n"),
              std::string::npos);
}

TEST_F(KeyboardAssignmentWindows, AssignKeyboardsShowsTheFirstPromptWithoutTakingTheFocus) {
    HWND view = openView();
    ASSERT_NE(view, nullptr);
    // Pressing Assign Keyboards closes the View window and starts pairing in the SelectKb phase,
    // with the panel shown in its place.
    SendMessageA(view, WM_COMMAND, ASSIGN_ID, 0);
    EXPECT_FALSE(IsWindow(view));
    EXPECT_EQ(viewKeyboardAssignmentsWindow.load(), nullptr);
    EXPECT_EQ(assignKeyboardPhase.load(), AssignKeyboardPhase::SelectKb);
    EXPECT_FALSE(IsWindowVisible(gui_)) << "the configuration window stays hidden while pairing";

    HWND panel = asWindow(assignKeyboardOverlayWindow.load());
    ASSERT_NE(panel, nullptr);
    wintest::settle();
    EXPECT_TRUE(IsWindowVisible(panel));
    // The panel must not take the focus from the user, which the WS_EX_NOACTIVATE style checked
    // below provides.
    EXPECT_NE(GetForegroundWindow(), panel);
    EXPECT_NE(GetActiveWindow(), panel);
    EXPECT_TRUE(GetWindowLongA(panel, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    RECT r{};
    GetWindowRect(panel, &r);
    // The panel sits where overlayPanelRect places it for the one screen at base DPI.
    const RectI expected = overlayPanelRect(screens[0], BASE_DPI);
    EXPECT_EQ((RectI{r.left, r.top, r.right, r.bottom}), expected);
    driver::saveWindowPng(panel, driver::artifactPath(L"assignment_overlay.png"));

    // A later message replaces the text in place; the panel does not move.
    const OverlayMessage assigning = assigningKeyboardPrompt(0);
    // The text changes in the same window: the handle and the rectangle stay the same.
    showAssignKeyboardOverlayMessage(assigning.text, assigning.format, assigning.lineShift);
    EXPECT_EQ(asWindow(assignKeyboardOverlayWindow.load()), panel);
    GetWindowRect(panel, &r);
    EXPECT_EQ((RectI{r.left, r.top, r.right, r.bottom}), expected);
    driver::saveWindowPng(panel, driver::artifactPath(L"assignment_overlay_assigning.png"));

    // The panel is removed by a message it handles itself, so the wait pumps this thread's
    // messages until the window is gone.
    PostMessageA(panel, WM_DESTROY_OWN_WINDOW, 0, 0);
    EXPECT_TRUE(waits::waitUntil([&] { return !IsWindow(panel); }, 2000, "the panel to go",
                                 driver::pumpMessages, 10));
}

TEST_F(KeyboardAssignmentWindows, TheHelpIconShowsItsTextAndStartsNothing) {
    HWND view = openView();
    ASSERT_NE(view, nullptr);
    // Maps each control that has a tooltip to its text; the View window must have exactly one, the
    // help icon.
    const std::map<HWND, std::string> texts = wintest::tooltipTexts(view);
    ASSERT_EQ(texts.size(), 1u);
    HWND icon = texts.begin()->first;
    EXPECT_EQ(GetParent(icon), view);
    EXPECT_EQ(texts.begin()->second, ASSIGN_KEYBOARDS_WINDOW_HELP_TEXT);
    EXPECT_EQ(texts.begin()->second.rfind("In the window below you can find information about "
                                          "which mouse each keyboard is assigned to.\r\n",
                                          0),
              0u);
    RECT r{};
    GetWindowRect(icon, &r);
    // Converts the icon's two screen corners into the View window's client coordinates, where it
    // must sit at 938, 97.
    MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 938);
    EXPECT_EQ(r.top, 97);
    // A click on it reaches the window as a notification of its id, and starts nothing.
    SendMessageA(view, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(icon), STN_CLICKED),
                 reinterpret_cast<LPARAM>(icon));
    EXPECT_TRUE(IsWindow(view));
    EXPECT_EQ(assignKeyboardPhase.load(), AssignKeyboardPhase::None);
    EXPECT_EQ(assignKeyboardOverlayWindow.load(), nullptr);
}

TEST_F(KeyboardAssignmentWindows, AssignKeyboardsWhilePausedSaysWhyAndKeepsTheWindow) {
    programPaused = true;
    HWND view = openView();
    ASSERT_NE(view, nullptr);
    // The box runs its loop on this thread, which owns the window: another thread answers it.
    std::string text;
    HWND owner = nullptr;
    bool answered = false;
    // The message box blocks this thread inside SendMessageA, so a second thread must wait for the
    // box by its title, read it and answer it with OK.
    std::thread user([&] {
        HWND box =
            driver::waitForMessageBox(GetCurrentProcessId(), PAIRING_WHILE_PAUSED_TITLE, 5000);
        // If no box appears within 5000 ms, answered stays false and the assertion after the join
        // fails.
        if (box == nullptr) {
            return;
        }
        // The control with id 0xFFFF is read as the box's message text and compared below with
        // PAIRING_WHILE_PAUSED_TEXT.
        text = driver::controlText(box, 0xFFFF);
        owner = GetWindow(box, GW_OWNER);
        driver::saveWindowPng(box, driver::artifactPath(L"pairing_refused_while_paused.png"));
        answered =
            driver::answerMessageBox(GetCurrentProcessId(), PAIRING_WHILE_PAUSED_TITLE, IDOK, 5000);
    });
    SendMessageA(view, WM_COMMAND, ASSIGN_ID, 0);  // returns once the box was answered
    user.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(text, PAIRING_WHILE_PAUSED_TEXT);
    // The box must be owned by the View window, and the View window must stay open and remain
    // registered in its global.
    EXPECT_EQ(owner, view);
    EXPECT_TRUE(IsWindow(view));
    EXPECT_EQ(asWindow(viewKeyboardAssignmentsWindow.load()), view);
    EXPECT_EQ(assignKeyboardPhase.load(), AssignKeyboardPhase::None);
    EXPECT_EQ(assignKeyboardOverlayWindow.load(), nullptr);
    EXPECT_FALSE(IsWindowVisible(gui_)) << "the configuration window stays behind the View window";
}

TEST_F(KeyboardAssignmentWindows, NoPanelAppearsWhileTheMouseIsOnNoScreen) {
    // A value of -1 puts mouse 0 on no screen, so no panel can be placed and the overlay global
    // must stay null.
    onScreen[0] = -1;
    const OverlayMessage prompt = firstKeyboardPrompt();
    showAssignKeyboardOverlayMessage(prompt.text, prompt.format, prompt.lineShift);
    EXPECT_EQ(assignKeyboardOverlayWindow.load(), nullptr);
}

}  // namespace
