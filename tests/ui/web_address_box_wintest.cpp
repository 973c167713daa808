// A copy elevated with another administrator's credentials cannot open a page as the shell's
// child: the program's own ways, with that one refused, show the address in a small box the
// user can select and copy it from, and the box closes with OK without blocking anyone.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "state/window_names.h"
#include "tests/driver/driver.h"
#include "tests/ui/ui_windows_fixture_win32.h"
#include "ui/web_address_box_win32.h"
#include "ui/web_page_win32.h"

namespace {

// The system's ways, with opening the desktop shell's process refused as it is on Windows.
class ShellRefused : public SystemWebPageWays {
  public:
    ShellRefused() : SystemWebPageWays(false) {}
    bool openAsShellUser(const std::string&) override {
        ++shellAttempts;
        return false;
    }
    int shellAttempts = 0;
};

std::string clipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) {
        return text;
    }
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* chars = static_cast<const char*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

TEST(WebAddressBox, ARefusedShellShowsTheAddressToCopyAndOkClosesIt) {
    wintest::registerProgramWindowClasses();
    wintest::ProgramPictures pictures;
    const std::string faqs = "https://corvane.example/faqs/";
    ShellRefused ways;
    openWebPageWith(faqs, false, true, ways);
    EXPECT_EQ(ways.shellAttempts, 1);

    HWND box = FindWindowA(WEB_ADDRESS_BOX_CLASS, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(box, nullptr), GetCurrentThreadId());
    EXPECT_TRUE(IsWindowVisible(box));
    HWND field = GetDlgItem(box, WEB_ADDRESS_EDIT_ID);
    EXPECT_EQ(driver::controlText(box, WEB_ADDRESS_EDIT_ID), faqs);
    EXPECT_TRUE(GetWindowLongA(field, GWL_STYLE) & ES_READONLY);
    DWORD start = 1;
    DWORD end = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, faqs.size());  // selected whole, ready to copy
    SendMessageA(field, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), faqs);

    // A second page's address goes into the same box.
    const std::string manual = "https://corvane.example/user-manual/";
    openWebPageWith(manual, false, true, ways);
    EXPECT_EQ(FindWindowA(WEB_ADDRESS_BOX_CLASS, nullptr), box);
    EXPECT_EQ(driver::controlText(box, WEB_ADDRESS_EDIT_ID), manual);
    wintest::settle();
    driver::saveWindowPng(box, driver::artifactPath(L"web_address_box.png"));

    SendMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(FindWindowA(WEB_ADDRESS_BOX_CLASS, nullptr), nullptr);
}

}  // namespace
