// The configuration window as the user works it: opened through the instance pipe, every
// control where it belongs, the check boxes that depend on each other, the macro lists, Save and
// Close and the close box, Restore Defaults answered both ways, one window however often it is
// asked for (also while it closes), the on/off switch with the tray menu and the macro, pairing
// refused while paused, and erasing all pairings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "state/settings_save_schedule.h"
#include "state/window_names.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/e2e/portable_corvane.h"

namespace {

using namespace std::string_literals;

constexpr DWORD START_MS = 20000;
constexpr DWORD WAIT_MS = 5000;
const char* const RESTORE_TITLE = "Confirm Reset All Settings to Defaults";

// A user who chose the multiple-devices installation and changed a few settings.
std::string changedSettings() {
    return "default_installation_type=MULTI\n"
           "separate_mouse_and_touch=ON\n"
           "return_keyboard_focus_with_mouse=ON\n"
           "dont_return_keyboard_focus_touch_same_window=OFF\n"
           "instant_keyboard_return_focus=ON\n"
           "confine_mouse_to_current_screen=ON\n"
           "check_for_updates=OFF\n"
           "multi_mouse_enabled=ON\n"
           "return_focus_on_mouse_change=ON\n"
           "hide_inactive_cursors=ON\n"
           "multi_keyboard_enabled=OFF\n"
           "installed_version=221\n"
           "screen_switch_macro_is_alt_plus=90\n"
           "toggle_corvane_macro_is_alt_plus=OFF\n";
}

// The same user with several keyboards switched on.
std::string changedSettingsWithMultiKeyboard() {
    std::string settings = changedSettings();
    const std::string off = "multi_keyboard_enabled=OFF";
    settings.replace(settings.find(off), off.size(), "multi_keyboard_enabled=ON");
    return settings;
}

struct ExpectedControl {
    int id;
    const char* className;
    const char* text;
    RECT rect;  // left, top, right, bottom in the client area
    int check = -1;
    bool enabled = true;
};

RECT box(int x, int y, int w, int h) {
    return RECT{x, y, x + w, y + h};
}

// Every control with an id, as the changed settings above show them in portable mode.
std::vector<ExpectedControl> expectedControls() {
    return {
        {.id = 101, .className = "Static", .text = "Corvane", .rect = box(95, 4, 79, 79)},
        {.id = 201, .className = "Static", .text = "Corvane Logo", .rect = box(15, 4, 79, 79)},
        {.id = 224,
         .className = "Button",
         .text = "General Settings",
         .rect = box(7, 89, 349, 113),
         .check = 0},
        {.id = 202,
         .className = "Button",
         .text = "Program Settings",
         .rect = box(7, 224, 349, 268),
         .check = 0},
        {.id = 220,
         .className = "Button",
         .text = "Touchscreen Settings",
         .rect = box(379, 9, 349, 176),
         .check = 0},
        {.id = 221,
         .className = "Button",
         .text = "Multi Mouse Settings",
         .rect = box(379, 205, 349, 163),
         .check = 0},
        {.id = 222,
         .className = "Button",
         .text = "Multi Keyboard Settings",
         .rect = box(379, 390, 349, 153),
         .check = 0},
        // Portable: start-up switched run at logon off, and the box cannot change it.
        {.id = 8,
         .className = "Button",
         .text = "Run at Logon",
         .rect = box(19, 256, 300, 22),
         .check = 0,
         .enabled = false},
        {.id = 3,
         .className = "Button",
         .text = "Confine Mouse to One Monitor at a Time",
         .rect = box(19, 121, 300, 22),
         .check = 1},
        {.id = 227,
         .className = "Button",
         .text = "Always Open and Restore Windows and Apps to the Clicked / Touched Monitor.",
         .rect = box(19, 153, 300, 42),
         .check = 0},
        {.id = 20,
         .className = "Button",
         .text = "Check for Updates",
         .rect = box(19, 288, 300, 22),
         .check = 0},
        {.id = 27,
         .className = "Button",
         .text = "Show System Tray Icon",
         .rect = box(19, 320, 300, 22),
         .check = 1},
        // An icon picture takes the size of its icon: the switch artwork is 76 x 36.
        {.id = 9, .className = "Static", .text = "Active Status", .rect = box(286, 14, 76, 36)},
        {.id = 1,
         .className = "Button",
         .text = "Separate Mouse and Touch",
         .rect = box(391, 41, 300, 22),
         .check = 1},
        {.id = 2,
         .className = "Button",
         .text = "Return Window Focus on Touch Release",
         .rect = box(391, 73, 300, 22),
         .check = 1},
        {.id = 205,
         .className = "Button",
         .text = ". . . Unless on the Same Monitor",
         .rect = box(391, 105, 300, 22),
         .check = 0},
        {.id = 17,
         .className = "Button",
         .text = "Instant Return Window Focus on Touch Release",
         .rect = box(391, 136, 270, 42),
         .check = 1},
        {.id = 206,
         .className = "Button",
         .text = "Multi Mouse Enabled",
         .rect = box(391, 237, 270, 22),
         .check = 1},
        {.id = 207,
         .className = "Button",
         .text = "Return Window Focus on Mouse Move",
         .rect = box(391, 269, 300, 22),
         .check = 1},
        {.id = 208,
         .className = "Button",
         .text = ". . . Unless on the Same Monitor",
         .rect = box(391, 301, 270, 22),
         .check = 0},
        {.id = 209,
         .className = "Button",
         .text = "Hide Inactive Mouse Pointers",
         .rect = box(391, 333, 270, 22),
         .check = 1},
        {.id = 210,
         .className = "Button",
         .text = "Multi Keyboard Enabled",
         .rect = box(391, 422, 270, 22),
         .check = 0},
        {.id = 10, .className = "Static", .text = "", .rect = box(322, 257, 20, 19)},
        {.id = 13, .className = "Static", .text = "", .rect = box(322, 122, 20, 19)},
        {.id = 226, .className = "Static", .text = "", .rect = box(322, 164, 20, 19)},
        {.id = 23, .className = "Static", .text = "", .rect = box(322, 289, 20, 19)},
        {.id = 24, .className = "Static", .text = "", .rect = box(322, 321, 20, 19)},
        {.id = 14, .className = "Static", .text = "", .rect = box(322, 382, 20, 19)},
        {.id = 15, .className = "Static", .text = "", .rect = box(322, 447, 20, 19)},
        {.id = 11, .className = "Static", .text = "", .rect = box(694, 42, 20, 19)},
        {.id = 18, .className = "Static", .text = "", .rect = box(694, 74, 20, 19)},
        {.id = 204, .className = "Static", .text = "", .rect = box(694, 106, 20, 19)},
        {.id = 12, .className = "Static", .text = "", .rect = box(694, 139, 20, 19)},
        {.id = 213, .className = "Static", .text = "", .rect = box(694, 238, 20, 19)},
        {.id = 214, .className = "Static", .text = "", .rect = box(694, 270, 20, 19)},
        {.id = 215, .className = "Static", .text = "", .rect = box(694, 302, 20, 19)},
        {.id = 216, .className = "Static", .text = "", .rect = box(694, 334, 20, 19)},
        {.id = 217, .className = "Static", .text = "", .rect = box(694, 423, 20, 19)},
        {.id = 218, .className = "Static", .text = "", .rect = box(694, 463, 20, 19)},
        {.id = 219, .className = "Static", .text = "", .rect = box(694, 503, 20, 19)},
        {.id = 211,
         .className = "Button",
         .text = "View Keyboard Assignments",
         .rect = box(392, 456, 284, 30),
         .check = 0,
         .enabled = false},
        {.id = 212,
         .className = "Button",
         .text = "Assign Keyboards / Mouse Pairings",
         .rect = box(392, 497, 284, 30),
         .check = 0,
         .enabled = false},
        {.id = 4,
         .className = "Button",
         .text = "Restore Defaults",
         .rect = box(378, 572, 137, 30),
         .check = 0},
        {.id = 5,
         .className = "Button",
         .text = "Save and Close",
         .rect = box(583, 572, 145, 30),
         .check = 0},
        {.id = 223,
         .className = "Button",
         .text = "Info / About",
         .rect = box(237, 541, 120, 30),
         .check = 0},
        {.id = 21,
         .className = "Static",
         .text = "https://www.corvane.app",
         .rect = box(208, 584, 148, 20)},
        {.id = 22, .className = "Static", .text = "V 2.21", .rect = box(10, 584, 195, 20)},
    };
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

bool hasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos ||
           ("\n" + text).find("\n" + line + "\r\n") != std::string::npos;
}

class ConfigWindow : public ::testing::Test {
  protected:
    void startWith(const std::string& settings) {
        corvane_ = std::make_unique<e2e::PortableCorvane>(L"config_window", settings);
        ASSERT_TRUE(corvane_->start());
        ASSERT_FALSE(corvane_->waitForWindows(TRAY_WINDOW_CLASS, 1, START_MS).empty());
        ASSERT_TRUE(driver::waitForPipe(driver::instancePipeName(), START_MS));
    }

    bool showConfig() {
        return driver::waitForPipe(driver::instancePipeName(), WAIT_MS) &&
               driver::sendToPipe(driver::instancePipeName(), "ShowConfig\0"s);
    }

    HWND openWindow() { return corvane_->openConfigWindow(WAIT_MS); }

    std::string config() const { return driver::readFile(corvane_->settingsPath()); }

    void TearDown() override {
        if (corvane_) {
            EXPECT_TRUE(corvane_->closeThroughTray(WAIT_MS));
        }
    }

    std::unique_ptr<e2e::PortableCorvane> corvane_;
};

TEST_F(ConfigWindow, OpensWithEveryControlInPlaceAndShownFromTheSettings) {
    startWith(changedSettings());
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);
    char title[128] = {};
    GetWindowTextA(window, title, sizeof(title));
    EXPECT_STREQ(title, "Corvane Configurator");
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.right - outer.left, 754);
    EXPECT_EQ(outer.bottom - outer.top, 657);
    const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);

    for (const ExpectedControl& expected : expectedControls()) {
        SCOPED_TRACE("control " + std::to_string(expected.id));
        const driver::ControlInfo control = driver::readControl(window, expected.id);
        ASSERT_NE(control.window, nullptr);
        EXPECT_EQ(control.className, expected.className);
        EXPECT_EQ(control.text, expected.text);
        EXPECT_TRUE(sameRect(control.rect, expected.rect)) << describe(control.rect);
        EXPECT_EQ(control.check, expected.check);
        EXPECT_EQ(control.enabled, expected.enabled);
        EXPECT_TRUE(control.visible);
    }
    // Elevated under Wine: no administrator notice.
    for (const driver::ControlInfo& control : driver::readControls(window)) {
        EXPECT_EQ(control.text.find("Administrator"), std::string::npos);
    }

    const driver::ControlInfo screenSwitch = driver::readControl(window, 6);
    const driver::ControlInfo onOff = driver::readControl(window, 7);
    EXPECT_EQ(screenSwitch.className, "ComboBox");
    EXPECT_EQ(screenSwitch.rect.left, 19);
    EXPECT_EQ(screenSwitch.rect.top, 380);
    EXPECT_EQ(screenSwitch.rect.right, 269);
    EXPECT_EQ(onOff.rect.top, 445);
    ASSERT_EQ(screenSwitch.items.size(), 48u);
    ASSERT_EQ(onOff.items.size(), 48u);
    EXPECT_EQ(screenSwitch.items[0], "None.");
    EXPECT_EQ(screenSwitch.items[17], "Alt + Q");
    EXPECT_EQ(onOff.items[20], "Alt + Shift + T");
    EXPECT_EQ(screenSwitch.selection, 26);  // Z
    EXPECT_EQ(onOff.selection, 0);          // off: "None."

    EXPECT_TRUE(driver::saveWindowPng(window, driver::artifactPath(L"config_window.png")));
}

TEST_F(ConfigWindow, CheckBoxesMacroKeysAndSaveAndCloseReachTheSettingsFile) {
    startWith(changedSettings());
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);

    ASSERT_TRUE(driver::clickControl(window, 1));  // Separate Mouse and Touch off
    for (int id : {2, 17, 205}) {
        const driver::ControlInfo box = driver::readControl(window, id);
        EXPECT_EQ(box.check, 0) << id;
        EXPECT_FALSE(box.enabled) << id;
    }
    ASSERT_TRUE(driver::clickControl(window, 1));  // and on again
    EXPECT_EQ(driver::readControl(window, 2).check, 1);
    EXPECT_EQ(driver::readControl(window, 205).check, 1);
    EXPECT_EQ(driver::readControl(window, 17).check, 0);
    EXPECT_TRUE(driver::readControl(window, 17).enabled);

    ASSERT_TRUE(driver::clickControl(window, 206));  // Multi Mouse off
    for (int id : {207, 208, 209}) {
        EXPECT_EQ(driver::readControl(window, id).check, 0) << id;
        EXPECT_FALSE(driver::readControl(window, id).enabled) << id;
    }
    ASSERT_TRUE(driver::clickControl(window, 206));  // on again, multi keyboard still off
    EXPECT_EQ(driver::readControl(window, 207).check, 1);
    EXPECT_EQ(driver::readControl(window, 209).check, 1);
    EXPECT_EQ(driver::readControl(window, 208).check, 0);
    EXPECT_TRUE(driver::readControl(window, 208).enabled);
    EXPECT_FALSE(driver::readControl(window, 212).enabled) << "pairing needs multi keyboard";

    ASSERT_TRUE(driver::clickControl(window, 210));  // Multi Keyboard on
    EXPECT_TRUE(driver::readControl(window, 211).enabled);
    EXPECT_TRUE(driver::readControl(window, 212).enabled);

    ASSERT_TRUE(driver::clickControl(window, 3));        // Confine off
    ASSERT_TRUE(driver::chooseListItem(window, 6, 0));   // screen switch: none
    ASSERT_TRUE(driver::chooseListItem(window, 7, 47));  // on/off: Alt + Shift + /

    ASSERT_TRUE(driver::postClick(window, 5));
    ASSERT_TRUE(waits::waitUntil([&] { return !IsWindow(window); }, WAIT_MS,
                                 "the configuration window to close", driver::pumpMessages, 10));
    const std::string saved = config();
    EXPECT_TRUE(hasLine(saved, "separate_mouse_and_touch=ON"));
    EXPECT_TRUE(hasLine(saved, "dont_return_keyboard_focus_touch_same_window=ON"));
    EXPECT_TRUE(hasLine(saved, "instant_keyboard_return_focus=OFF"));
    EXPECT_TRUE(hasLine(saved, "confine_mouse_to_current_screen=OFF"));
    EXPECT_TRUE(hasLine(saved, "multi_keyboard_enabled=ON"));
    EXPECT_TRUE(hasLine(saved, "screen_switch_macro_is_alt_plus=OFF"));
    EXPECT_TRUE(hasLine(saved, "toggle_corvane_macro_is_alt_plus=47"));
    EXPECT_TRUE(corvane_->running());
}

TEST_F(ConfigWindow, RestoreDefaultsAnsweredNoChangesNothingAndYesWritesTheDefaults) {
    startWith(changedSettings());
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);
    const std::string before = config();
    const std::vector<driver::ControlInfo> shownBefore = driver::readControls(window);

    ASSERT_TRUE(driver::postClick(window, 4));
    ASSERT_TRUE(driver::answerMessageBox(corvane_->processId(), RESTORE_TITLE, IDNO, WAIT_MS));
    EXPECT_EQ(config(), before);
    const std::vector<driver::ControlInfo> shownAfter = driver::readControls(window);
    ASSERT_EQ(shownAfter.size(), shownBefore.size());
    for (size_t i = 0; i < shownAfter.size(); ++i) {
        EXPECT_EQ(shownAfter[i].check, shownBefore[i].check) << shownAfter[i].id;
        EXPECT_EQ(shownAfter[i].enabled, shownBefore[i].enabled) << shownAfter[i].id;
        EXPECT_EQ(shownAfter[i].selection, shownBefore[i].selection) << shownAfter[i].id;
    }

    ASSERT_TRUE(driver::postClick(window, 4));
    ASSERT_TRUE(driver::answerMessageBox(corvane_->processId(), RESTORE_TITLE, IDYES, WAIT_MS));
    // The controls are set from the new settings after they were saved. Reading the file while
    // the program replaces it could make its replacement fail, so the file is read only then.
    ASSERT_TRUE(waits::waitUntil([&] { return driver::readControl(window, 3).check == 0; }, WAIT_MS,
                                 "the check box cleared", driver::pumpMessages, 10));
    const std::string after = config();
    for (const char* line :
         {"separate_mouse_and_touch=ON", "instant_keyboard_return_focus=OFF",
          "dont_return_keyboard_focus_touch_same_window=ON", "confine_mouse_to_current_screen=OFF",
          "check_for_updates=ON", "run_at_logon=OFF", "multi_mouse_enabled=ON",
          "multi_keyboard_enabled=ON", "screen_switch_macro_is_alt_plus=81",
          "toggle_corvane_macro_is_alt_plus=84"}) {
        EXPECT_TRUE(hasLine(after, line)) << line << "\n" << after;
    }
    EXPECT_EQ(driver::readControl(window, 3).check, 0);
    EXPECT_EQ(driver::readControl(window, 17).check, 0);
    EXPECT_EQ(driver::readControl(window, 210).check, 1);
    EXPECT_TRUE(driver::readControl(window, 212).enabled);
    EXPECT_EQ(driver::readControl(window, 6).selection, 17);
    EXPECT_EQ(driver::readControl(window, 7).selection, 20);
    EXPECT_EQ(driver::readControl(window, 8).check, 0) << "portable: no run at logon";
}

TEST_F(ConfigWindow, RequestsWhileTheWindowOpensOrIsOpenGiveOneWindowAndThePipeStaysFree) {
    startWith(e2e::classicSettings());
    // Two requests back to back: the second arrives while the first window is being made.
    ASSERT_TRUE(showConfig());
    ASSERT_TRUE(showConfig());
    ASSERT_EQ(corvane_->waitForWindows(CONFIG_WINDOW_CLASS, 1, WAIT_MS).size(), 1u);
    ASSERT_TRUE(showConfig());  // and one while it is open
    // Neither request may hold the pipe: it is free again at once.
    EXPECT_TRUE(driver::waitForPipe(driver::instancePipeName(), 2000));
    EXPECT_TRUE(waits::nothingWithin(
        1000, [this] { return corvane_->windowsOfClass(CONFIG_WINDOW_CLASS).size() > 1; },
        "a second configuration window", driver::pumpMessages, 10));
    EXPECT_EQ(corvane_->windowsOfClass(CONFIG_WINDOW_CLASS).size(), 1u);
}

// ---- the on/off switch, the tray menu and the macro ----

constexpr UINT TRAY_ICON_CALLBACK = WM_USER + 1;
constexpr WPARAM TRAY_DISABLE = 5;
constexpr int SWITCH = 9;

// The picture the on/off switch shows now (a handle of Corvane's process, compared only).
LRESULT switchPicture(HWND window) {
    DWORD_PTR picture = 0;
    SendMessageTimeoutA(GetDlgItem(window, SWITCH), STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, WAIT_MS,
                        &picture);
    return static_cast<LRESULT>(picture);
}

bool switchShows(HWND window, LRESULT picture) {
    return driver::pumpUntil([&] { return switchPicture(window) == picture; }, WAIT_MS);
}

// The menu whose loop the window's thread runs, as the window server tells; null when it runs
// none. The loop starts once the menu is placed and shown, and ends when an item is chosen.
HWND menuInLoopOf(const e2e::OwnWindow& owner) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(owner.threadId, &info) || (info.flags & GUI_INMENUMODE) == 0) {
        return nullptr;
    }
    return info.hwndMenuOwner;
}

// Opens the tray menu as a right click on the icon does and chooses its middle item ("Disable"
// or "Enable": the items are "Configure", that one and "Quit Corvane"). The press picks the item
// under the pointer, as the menu loop takes the move, the press and the release in order.
::testing::AssertionResult chooseMiddleTrayMenuItem(e2e::PortableCorvane& corvane) {
    const std::vector<e2e::OwnWindow> tray = corvane.windowsOfClass(TRAY_WINDOW_CLASS);
    if (tray.empty()) {
        return ::testing::AssertionFailure() << "no tray window";
    }
    const e2e::OwnWindow owner = tray.front();
    driver::injectMouseMove(900, 700);
    PostMessageA(owner.window, TRAY_ICON_CALLBACK, 0, WM_RBUTTONDOWN);
    HWND menu = nullptr;
    ::testing::AssertionResult open =
        waits::waitUntil([&] { return (menu = menuInLoopOf(owner)) != nullptr; }, WAIT_MS,
                         "the tray menu's loop", driver::pumpMessages, 10);
    if (!open) {
        return open;
    }
    RECT rect{};
    if (!IsWindowVisible(menu) || !GetWindowRect(menu, &rect) || IsRectEmpty(&rect)) {
        return ::testing::AssertionFailure() << "the tray menu's loop runs without a shown menu";
    }
    driver::injectMouseMove((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    driver::injectMouseButton(true);
    driver::injectMouseButton(false);
    return waits::waitUntil([&] { return menuInLoopOf(owner) == nullptr; }, WAIT_MS,
                            "the tray menu to close on the chosen item", driver::pumpMessages, 10);
}

TEST_F(ConfigWindow, TheOnOffSwitchPausesAndResumesAndFollowsTheTrayAndTheMacro) {
    // The macro is typed in another program (the desktop), and no focus return sends its keys to
    // the window the mouse last used, Corvane's hidden tray window: keys that reach that window
    // wait in its thread's queue behind posted messages, and a pending Alt press closes the next
    // tray menu at once.
    startWith(e2e::classicSettings() + "return_keyboard_focus_with_mouse=OFF\n");
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);
    const LRESULT on = switchPicture(window);
    ASSERT_NE(on, 0);

    // The switch pauses: the notification says so and the switch shows off.
    ASSERT_TRUE(driver::pressCommand(window, SWITCH));
    EXPECT_EQ(corvane_->waitForWindows(NOTIFICATION_CLASS, 1, WAIT_MS).size(), 1u);
    ASSERT_TRUE(waits::waitUntil([&] { return switchPicture(window) != on; }, WAIT_MS,
                                 "the switch to show off", driver::pumpMessages, 10));
    const LRESULT off = switchPicture(window);
    ASSERT_NE(off, 0);
    EXPECT_TRUE(driver::saveWindowPng(window, driver::artifactPath(L"config_window_paused.png")));

    // The tray menu now offers "Enable": choosing it resumes, and the open window follows.
    ASSERT_TRUE(chooseMiddleTrayMenuItem(*corvane_));
    EXPECT_TRUE(switchShows(window, on)) << "the tray menu's item did not resume";

    // Disabled from the tray: the open window follows.
    const std::vector<e2e::OwnWindow> tray = corvane_->windowsOfClass(TRAY_WINDOW_CLASS);
    ASSERT_FALSE(tray.empty());
    PostMessageA(tray.front().window, WM_COMMAND, TRAY_DISABLE, 0);
    EXPECT_TRUE(switchShows(window, off));

    // Enabled with the on/off macro (Alt + Shift + T by default): the open window follows.
    ASSERT_TRUE(driver::putDesktopInFront(WAIT_MS));
    driver::injectKeyCombination({VK_MENU, VK_SHIFT, 'T'});
    EXPECT_TRUE(switchShows(window, on));

    // The menu follows the macro too: its middle item is "Disable" again.
    ASSERT_TRUE(chooseMiddleTrayMenuItem(*corvane_));
    EXPECT_TRUE(switchShows(window, off)) << "the tray menu's item did not pause";

    // And the switch resumes.
    ASSERT_TRUE(driver::pressCommand(window, SWITCH));
    EXPECT_TRUE(switchShows(window, on));
    EXPECT_TRUE(corvane_->running());
}

// ---- closing ----

TEST_F(ConfigWindow, TheCloseBoxSavesTheSettingsAsSaveAndCloseDoes) {
    startWith(changedSettings());
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(driver::clickControl(window, 3));                   // Confine off
    ASSERT_TRUE(driver::chooseListItem(window, 6, 17));             // screen switch: Alt + Q
    ASSERT_TRUE(PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0));  // the caption's close box
    ASSERT_TRUE(waits::waitUntil([&] { return !IsWindow(window); }, WAIT_MS,
                                 "the configuration window to close", driver::pumpMessages, 10));
    const std::string saved = config();
    EXPECT_TRUE(hasLine(saved, "confine_mouse_to_current_screen=OFF")) << saved;
    EXPECT_TRUE(hasLine(saved, "screen_switch_macro_is_alt_plus=81")) << saved;
    EXPECT_TRUE(corvane_->running());
}

TEST_F(ConfigWindow, ShowConfigRightAfterTheCloseBoxOpensTheWindowAgain) {
    startWith(e2e::classicSettings());
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0));
    ASSERT_TRUE(waits::waitUntil([&] { return !IsWindow(window); }, WAIT_MS,
                                 "the configuration window to close", driver::pumpMessages, 10));
    // Asked for while its thread ends, or just after: either way the window comes back, and the
    // pipe is free again at once.
    ASSERT_TRUE(showConfig());
    EXPECT_TRUE(driver::waitForPipe(driver::instancePipeName(), 2000));
    ASSERT_TRUE(waits::waitUntil(
        [&] {
            const std::vector<e2e::OwnWindow> found = corvane_->windowsOfClass(CONFIG_WINDOW_CLASS);
            return found.size() == 1 && IsWindowVisible(found.front().window);
        },
        WAIT_MS, "one configuration window shown", driver::pumpMessages, 10))
        << "the request was lost";
}

// ---- pairing while paused ----

const char* const PAIRING_REFUSED_TITLE = "Assign Keyboards";

TEST_F(ConfigWindow, AssignKeyboardsWhilePausedTellsTheUserInBothWindows) {
    startWith(changedSettingsWithMultiKeyboard());
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(driver::readControl(window, 212).enabled);
    ASSERT_TRUE(driver::pressCommand(window, SWITCH));  // paused

    // The configuration window's button: a short message, no pairing panel.
    ASSERT_TRUE(driver::postClick(window, 212));
    HWND box = driver::waitForMessageBox(corvane_->processId(), PAIRING_REFUSED_TITLE, WAIT_MS);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(driver::controlText(box, 0xFFFF).find("disabled"), std::string::npos);
    ASSERT_TRUE(
        driver::answerMessageBox(corvane_->processId(), PAIRING_REFUSED_TITLE, IDOK, WAIT_MS));
    EXPECT_TRUE(corvane_->windowsOfClass(ASSIGNMENT_OVERLAY_CLASS).empty());
    EXPECT_TRUE(IsWindowVisible(window));

    // The View Keyboard Assignments window's button: the same message, the window stays.
    ASSERT_TRUE(driver::pressCommand(window, 211));
    const auto views = corvane_->waitForWindows(VIEW_KEYBOARD_ASSIGNMENTS_CLASS, 1, WAIT_MS);
    ASSERT_EQ(views.size(), 1u);
    HWND view = views.front().window;
    ASSERT_TRUE(waits::waitUntil([&] { return GetDlgItem(view, 5) != nullptr; }, WAIT_MS,
                                 "the Assign button", driver::pumpMessages, 10));
    ASSERT_TRUE(driver::postClick(view, 5));
    ASSERT_TRUE(
        driver::answerMessageBox(corvane_->processId(), PAIRING_REFUSED_TITLE, IDOK, WAIT_MS));
    EXPECT_TRUE(IsWindow(view));
    EXPECT_TRUE(corvane_->windowsOfClass(ASSIGNMENT_OVERLAY_CLASS).empty());

    // Running again, the View window's button starts the pairing.
    ASSERT_TRUE(driver::pressCommand(view, 3));  // Exit
    ASSERT_TRUE(waits::waitUntil([&] { return IsWindowVisible(window) != FALSE; }, WAIT_MS,
                                 "the configuration window shown", driver::pumpMessages, 10));
    ASSERT_TRUE(driver::pressCommand(window, SWITCH));
    ASSERT_TRUE(driver::postClick(window, 212));
    EXPECT_EQ(corvane_->waitForWindows(ASSIGNMENT_OVERLAY_CLASS, 1, WAIT_MS).size(), 1u);
}

// ---- erasing all pairings ----

const std::string PAIRED_KEYBOARD =
    "\\\\?\\HID#VID_845E&PID_0002#0&0000&0&0#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";
const std::string PAIRED_MOUSE =
    "\\\\?\\HID#VID_845E&PID_0001#0&0000&0&0#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
const char* const ERASE_TITLE = "Confirm Delete All Keyboard Assignments";

TEST_F(ConfigWindow, EraseAllAssignmentsAnsweredNoKeepsThemAndYesEmptiesAndSavesThem) {
    startWith(changedSettingsWithMultiKeyboard() + "\n*** Keyboard Assignments ***\n\n" +
              "Keyboard: " + PAIRED_KEYBOARD + "\nassigned to mouse: " + PAIRED_MOUSE +
              "\n\n*** End Keyboard Assignments ***\n");
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(driver::pressCommand(window, 211));
    const auto views = corvane_->waitForWindows(VIEW_KEYBOARD_ASSIGNMENTS_CLASS, 1, WAIT_MS);
    ASSERT_EQ(views.size(), 1u);
    HWND view = views.front().window;
    const auto report = [view] { return driver::controlText(view, 4); };
    // The mouse is registered at its first input, whenever that comes, and the report then names
    // it: move it first, so that nothing but the answer can change the report below.
    // (a move to where the pointer already is makes no input: move twice)
    driver::injectMouseMove(900, 700);
    driver::injectMouseMove(910, 710);
    ASSERT_TRUE(waits::waitUntil(
        [&] {
            const std::string text = report();
            return text.find("Is (pending) assigned to mouse (0)") != std::string::npos &&
                   text.find("Mouse 0 -->") != std::string::npos;
        },
        WAIT_MS, "the report to show the pending assignment", driver::pumpMessages, 10))
        << report();
    const std::string before = report();
    // The new mouse is saved a few seconds after it came (later when a save ran shortly
    // before): the file is compared once that save is in.
    ASSERT_TRUE(waits::waitUntil([&] { return hasLine(config(), "Mouse: " + PAIRED_MOUSE); },
                                 SETTINGS_CHANGE_SAVE_DELAY_MS + SETTINGS_SAVE_GAP_MS + WAIT_MS,
                                 "the mouse's save", driver::pumpMessages, 100))
        << config();
    const std::string written = config();

    ASSERT_TRUE(driver::postClick(view, 2));
    ASSERT_TRUE(driver::answerMessageBox(corvane_->processId(), ERASE_TITLE, IDNO, WAIT_MS));
    // The box is gone, so the window's thread handles the report's text only after the answer's
    // action (an erase would refresh the report first and then save the file).
    EXPECT_EQ(report(), before);
    EXPECT_EQ(config(), written) << "No changes nothing";

    ASSERT_TRUE(driver::postClick(view, 2));
    HWND box = driver::waitForMessageBox(corvane_->processId(), ERASE_TITLE, WAIT_MS);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(driver::controlText(box, 0xFFFF),
              "Are you sure you want to delete all keyboard assignments / mouse pairings?");
    EXPECT_TRUE(driver::saveWindowPng(box, driver::artifactPath(L"erase_all_assignments.png")));
    ASSERT_TRUE(driver::answerMessageBox(corvane_->processId(), ERASE_TITLE, IDYES, WAIT_MS));
    ASSERT_TRUE(waits::waitUntil(
        [&] {
            return report().find(
                       "There are currently no inactive (pending) keyboard "
                       "assignments.") != std::string::npos;
        },
        WAIT_MS, "the report to show no pending assignments", driver::pumpMessages, 10))
        << report();
    const std::string saved = config();
    EXPECT_NE(saved, written);
    EXPECT_EQ(saved.find(PAIRED_KEYBOARD), std::string::npos) << saved;
    EXPECT_TRUE(hasLine(saved, "*** Keyboard Assignments ***")) << "the file was written whole";
    EXPECT_TRUE(hasLine(saved, "multi_keyboard_enabled=ON"));
}

}  // namespace
