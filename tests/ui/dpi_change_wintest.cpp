// A window moved to a monitor of another DPI: the configuration window takes the system's
// suggested rectangle and lays its controls, fonts and tooltips out again for the new DPI, and
// back. Windows sends the message; Wine never does, so the test sends it as Windows would.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <string>

#include "state/globals.h"
#include "tests/driver/driver.h"
#include "tests/state/settings_wine_fixture.h"
#include "tests/ui/ui_windows_fixture_win32.h"
#include "ui/config_controls.h"
#include "ui/config_window_win32.h"
#include "ui/dpi_layout_win32.h"

namespace {

constexpr DWORD WAIT_MS = 5000;

// Reads the window handle the configuration thread publishes in guiWnd; it is null until that
// window exists and again after it closes, which is what SetUp and TearDown wait on.
HWND configWindow() {
    return static_cast<HWND>(guiWnd.load());
}

// A control counts as a picture when it is a Static whose type bits are SS_ICON. Its size follows
// the image it shows, not the layout, so the size checks below pass over it.
bool isPicture(const driver::ControlInfo& control) {
    return control.className == "Static" && (control.style & SS_TYPEMASK) == SS_ICON;
}

// Returns the lfHeight of the control's font, negative for a character height, so -15 means 15
// pixels of character height. It returns 0 when the control has no font or the font cannot be
// read.
int fontHeightOf(HWND control) {
    LOGFONTA font{};
    HFONT handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    return handle != nullptr && GetObjectA(handle, sizeof(font), &font) ? font.lfHeight : 0;
}

// The tooltips the window owns, with their greatest widths.
std::map<HWND, LRESULT> tooltipWidths(HWND owner) {
    struct Search {
        HWND owner;
        std::map<HWND, LRESULT> found;
    } search{owner, {}};
    // Tooltips are top-level windows owned by the window they serve, so they are found among the
    // configuration thread's top-level windows and kept only if their owner matches. The map is
    // keyed by handle, so each tooltip appears once.
    EnumThreadWindows(
        GetWindowThreadProcessId(owner, nullptr),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            char name[64] = {};
            GetClassNameA(window, name, sizeof(name));
            if (std::string(name) == TOOLTIPS_CLASSA && GetWindow(window, GW_OWNER) == s->owner) {
                s->found[window] = SendMessageA(window, TTM_GETMAXTIPWIDTH, 0, 0);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// WM_DPICHANGED carries the x and y DPI in the low and high words and a pointer to the suggested
// rectangle. SendMessage returns only after the window has handled it, so the pointer to this
// local copy stays valid for the whole call.
void changeDpi(HWND window, uint32_t dpi, RECT suggested) {
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

class DpiChange : public ScratchRoamingTest {
  protected:
    void SetUp() override {
        ScratchRoamingTest::SetUp();
        wintest::registerProgramWindowClasses();
        foundDefaultInstallationType = true;
        multiKeyboardEnabled = true;
        multiMouseEnabled = true;
        openOrShowGUI();
        // Waits until the version line exists, not only the window, so that the test reads the
        // controls after they have been made.
        driver::pumpUntil(
            [] {
                return configWindow() != nullptr &&
                       GetDlgItem(configWindow(), ConfigId::VERSION_LINE) != nullptr;
            },
            WAIT_MS);
    }
    // Closes the window and waits for its thread to go idle, so the next test starts with no
    // configuration window left open.
    void TearDown() override {
        if (HWND window = configWindow()) {
            PostMessageA(window, WM_CLOSE, 0, 0);
            waitConfigThreadIdle(WAIT_MS);
        }
        ScratchRoamingTest::TearDown();
    }
    wintest::ProgramPictures pictures_;
};

TEST_F(DpiChange, TheConfigurationWindowIsLaidOutAgainForTheNewDpiAndBack) {
    HWND window = configWindow();
    ASSERT_NE(window, nullptr);
    RECT before{};
    GetWindowRect(window, &before);
    // The controls are compared by index below, so each reading must list them in the same order.
    const std::vector<driver::ControlInfo> at96 = driver::readControls(window);
    ASSERT_GT(at96.size(), 40u);
    const int checkBoxFont = fontHeightOf(GetDlgItem(window, ConfigId::SEPARATE_MOUSE_AND_TOUCH));
    EXPECT_EQ(checkBoxFont, -15);
    const std::map<HWND, LRESULT> tipsAt96 = tooltipWidths(window);
    // Twenty tooltips at 96 DPI, each expected to have a maximum width of 300.
    ASSERT_EQ(tipsAt96.size(), 20u);

    // Smaller than the window at 192 DPI would be: the desktop of the test is only 1080 high.
    const RECT suggested{40, 30, 40 + 1200, 30 + 900};
    // At 192 DPI the scale is exactly 2, so no rounding hides a wrong layout. For example, a
    // control at left 20 must move to 40.
    changeDpi(window, 192, suggested);
    RECT moved{};
    GetWindowRect(window, &moved);
    EXPECT_EQ(moved.left, suggested.left);
    EXPECT_EQ(moved.top, suggested.top);
    EXPECT_EQ(moved.right, suggested.right);
    EXPECT_EQ(moved.bottom, suggested.bottom);
    const std::vector<driver::ControlInfo> at192 = driver::readControls(window);
    // Equal counts let the i-th control at 192 DPI be paired with the i-th control at 96.
    ASSERT_EQ(at192.size(), at96.size());
    for (size_t i = 0; i < at96.size(); ++i) {
        const RECT& a = at96[i].rect;
        const RECT& b = at192[i].rect;
        const std::string what =
            at96[i].className + " " + std::to_string(at96[i].id) + " \"" + at96[i].text + "\"";
        EXPECT_EQ(b.left, 2 * a.left) << what;
        EXPECT_EQ(b.top, 2 * a.top) << what;
        if (isPicture(at96[i]) || at96[i].className == "ComboBox") {
            // A picture takes its picture's size (this process has none of the program's), a
            // closed list its font's height.
            continue;
        }
        EXPECT_EQ(b.right - b.left, 2 * (a.right - a.left)) << what;
        EXPECT_EQ(b.bottom - b.top, 2 * (a.bottom - a.top)) << what;
    }
    // The same check box font doubles from -15 to -30.
    EXPECT_EQ(fontHeightOf(GetDlgItem(window, ConfigId::SEPARATE_MOUSE_AND_TOUCH)), -30);
    EXPECT_EQ(fontHeightOf(GetDlgItem(window, ConfigId::SAVE_AND_CLOSE)), -32);
    for (const auto& [tip, width] : tooltipWidths(window)) {
        // Tooltip widths double from 300 to 600.
        EXPECT_EQ(width, 600);
    }

    // Returns to 96 DPI with the first rectangle. Every control must land exactly where it
    // started, so going there and back leaves no drift.
    changeDpi(window, 96, before);
    const std::vector<driver::ControlInfo> back = driver::readControls(window);
    ASSERT_EQ(back.size(), at96.size());
    for (size_t i = 0; i < at96.size(); ++i) {
        EXPECT_EQ(back[i].rect.left, at96[i].rect.left) << at96[i].id;
        EXPECT_EQ(back[i].rect.top, at96[i].rect.top) << at96[i].id;
        EXPECT_EQ(back[i].rect.right, at96[i].rect.right) << at96[i].id;
        EXPECT_EQ(back[i].rect.bottom, at96[i].rect.bottom) << at96[i].id;
    }
    EXPECT_EQ(fontHeightOf(GetDlgItem(window, ConfigId::SEPARATE_MOUSE_AND_TOUCH)), -15);
    for (const auto& [tip, width] : tooltipWidths(window)) {
        EXPECT_EQ(width, 300);
    }
}

}  // namespace
