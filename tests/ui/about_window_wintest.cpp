// The About window, run by the program's own code in the test process.
#include <windows.h>

#include <gtest/gtest.h>

#include "state/corvane.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "tests/driver/driver.h"
#include "tests/ui/ui_windows_fixture_win32.h"
#include "ui/about_texts.h"

namespace {

constexpr int VERSION_ID = 1;
constexpr int EXIT_ID = 8;
constexpr int MODE_ID = 104;

class AboutWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        wintest::registerProgramWindowClasses();
        gui_ = CreateWindowExA(0, "STATIC", "configuration", WS_POPUP, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        guiWnd = gui_;
        Corvane::Instance()->portableMode = true;
    }
    void TearDown() override {
        Corvane::Instance()->portableMode = false;
        Corvane::Instance()->serviceMode = false;
        guiWnd = nullptr;
        DestroyWindow(gui_);
    }
    // Opened the way the configuration window opens it.
    static HWND openAbout() {
        return CreateWindowExA(WS_EX_TOPMOST, ABOUT_WINDOW_CLASS, "About Corvane",
                               WS_VISIBLE | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                               600, 400, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }

    wintest::ProgramPictures pictures_;
    HWND gui_ = nullptr;
};

TEST_F(AboutWindow, ShowsVersionModeAndLinksAndClosingBringsTheConfigurationBack) {
    HWND about = openAbout();
    ASSERT_NE(about, nullptr);
    wintest::settle();
    EXPECT_EQ(driver::controlText(about, MODE_ID), "Portable Mode");
    EXPECT_EQ(driver::controlText(about, VERSION_ID),
              driver::narrow(aboutVersionLine(APP_VERSION)));
    for (int link : {ABOUT_MANUAL_LINK_ID, ABOUT_FAQ_LINK_ID, ABOUT_TERMS_LINK_ID}) {
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(about, link), GWL_STYLE) & SS_NOTIFY) << link;
    }
    driver::saveWindowPng(about, driver::artifactPath(L"about_window.png"));

    SendMessageA(about, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_TRUE(IsWindowVisible(gui_));
}

TEST_F(AboutWindow, ASecondOpeningGetsNewControlsAndServiceModeReadsEnterprise) {
    HWND first = openAbout();
    ASSERT_NE(first, nullptr);
    const HWND firstMode = GetDlgItem(first, MODE_ID);
    ASSERT_NE(firstMode, nullptr);
    SendMessageA(first, WM_COMMAND, EXIT_ID, 0);
    EXPECT_FALSE(IsWindow(first));

    Corvane::Instance()->serviceMode = true;
    HWND second = openAbout();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(GetDlgItem(second, MODE_ID), firstMode);
    EXPECT_EQ(driver::controlText(second, MODE_ID), "Enterprise Mode");
    DestroyWindow(second);
}

}  // namespace
