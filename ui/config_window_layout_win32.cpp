// Building the configuration window's controls and setting them from the settings.
// Configuration thread.
#include <windows.h>
#include <commctrl.h>
#include <uxtheme.h>

#include <atomic>
#include <string>

#include "state/corvane.h"
#include "state/globals.h"
#include "support/handles.h"
#include "support/product_site.h"
#include "ui/config_controls.h"
#include "ui/config_window_parts_win32.h"
#include "ui/config_window_win32.h"
#include "ui/dpi_layout_win32.h"
#include "ui/help_texts.h"

namespace {

using FontSlot = std::atomic<FontHandle>;
using IconSlot = std::atomic<IconHandle>;

// One row of the control tables, passed whole to createControl: the window class, caption and
// style go to CreateWindowExA, and the box (x, y, width, height) is in 96-DPI units that
// layOutChild scales to the window's DPI.
struct ControlEntry {
    int id;  // -1: the control has no id
    const char* className;
    const char* text;
    DWORD style;
    int x, y, width, height;
    FontSlot* font;  // null: the system font
    // Slot whose current icon is scaled and set as the control's picture; null leaves the control
    // without one.
    IconSlot* picture;
};

// Every control is a visible child, so it shows as soon as the window does; the other styles below
// build on this one.
constexpr DWORD CHILD = WS_CHILD | WS_VISIBLE;
constexpr DWORD CHECK_BOX = CHILD | BS_AUTOCHECKBOX;
// A check box whose caption wraps and starts at the top; the rows using it are 42 high, room for
// two lines.
constexpr DWORD MULTI_LINE_BOX = CHECK_BOX | BS_MULTILINE | BS_TOP;
constexpr DWORD GROUP_BOX = CHILD | BS_GROUPBOX;
constexpr DWORD PICTURE = CHILD | SS_ICON | SS_NOTIFY;
constexpr DWORD PUSH_BUTTON = CHILD | BS_PUSHBUTTON;
// A drop-down list with no edit field; the height of 200 in its rows covers the opened list, not
// only the closed box.
constexpr DWORD MACRO_LIST = CHILD | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL;

// The controls before the "?" pictures, in the order of creation.
const ControlEntry UPPER_CONTROLS[] = {
    {ConfigId::HEADER_LOGO, "Static", "Corvane", PICTURE, 95, 4, 79, 79, nullptr, &cvnLogoIcon},
    {ConfigId::HEADER_HAND, "Static", "Corvane Logo", PICTURE, 15, 4, 79, 79, nullptr,
     &cvnHandIcon},
    {ConfigId::GENERAL_GROUP, "Button", "General Settings", GROUP_BOX, 7, 89, 349, 113,
     &hFontSegoeSemiboldM16, nullptr},
    {ConfigId::PROGRAM_SETTINGS_GROUP, "Button", "Program Settings", GROUP_BOX, 7, 224, 349, 268,
     &hFontSegoeSemiboldM16, nullptr},
    {ConfigId::TOUCHSCREEN_GROUP, "Button", "Touchscreen Settings", GROUP_BOX, 379, 9, 349, 176,
     &hFontSegoeSemiboldM16, nullptr},
    {ConfigId::MULTI_MOUSE_GROUP, "Button", "Multi Mouse Settings", GROUP_BOX, 379, 205, 349, 163,
     &hFontSegoeSemiboldM16, nullptr},
    {ConfigId::MULTI_KEYBOARD_GROUP, "Button", "Multi Keyboard Settings", GROUP_BOX, 379, 390, 349,
     153, &hFontSegoeSemiboldM16, nullptr},
    {ConfigId::RUN_AT_LOGON, "Button", "Run at Logon", CHECK_BOX, 19, 256, 300, 22, &hFontSegoeM15,
     nullptr},
    {ConfigId::CONFINE_MOUSE, "Button", "Confine Mouse to One Monitor at a Time", CHECK_BOX, 19,
     121, 300, 22, &hFontSegoeM15, nullptr},
    {ConfigId::OPEN_ON_CLICKED_MONITOR, "Button",
     "Always Open and Restore Windows and Apps to the Clicked / Touched Monitor.", MULTI_LINE_BOX,
     19, 153, 300, 42, &hFontSegoeM15, nullptr},
    {ConfigId::CHECK_FOR_UPDATES, "Button", "Check for Updates", CHECK_BOX, 19, 288, 300, 22,
     &hFontSegoeM15, nullptr},
    {ConfigId::SHOW_TRAY_ICON, "Button", "Show System Tray Icon", CHECK_BOX, 19, 320, 300, 22,
     &hFontSegoeM15, nullptr},
    {ConfigId::ON_OFF_SWITCH, "Static", "Active Status", PICTURE, 286, 14, 85, 46, nullptr,
     &switchOnIcon},
    {ConfigId::SEPARATE_MOUSE_AND_TOUCH, "Button", "Separate Mouse and Touch", CHECK_BOX, 391, 41,
     300, 22, &hFontSegoeM15, nullptr},
    {ConfigId::RETURN_FOCUS_ON_TOUCH_RELEASE, "Button", "Return Window Focus on Touch Release",
     CHECK_BOX, 391, 73, 300, 22, &hFontSegoeM15, nullptr},
    {ConfigId::TOUCH_UNLESS_SAME_MONITOR, "Button", ". . . Unless on the Same Monitor", CHECK_BOX,
     391, 105, 300, 22, &hFontSegoeM15, nullptr},
    {ConfigId::INSTANT_RETURN_FOCUS, "Button", "Instant Return Window Focus on Touch Release",
     MULTI_LINE_BOX, 391, 136, 270, 42, &hFontSegoeM15, nullptr},
    {ConfigId::MULTI_MOUSE, "Button", "Multi Mouse Enabled", CHECK_BOX | BS_TOP, 391, 237, 270, 22,
     &hFontSegoeM15, nullptr},
    {ConfigId::RETURN_FOCUS_ON_MOUSE_MOVE, "Button", "Return Window Focus on Mouse Move", CHECK_BOX,
     391, 269, 300, 22, &hFontSegoeM15, nullptr},
    {ConfigId::MOUSE_UNLESS_SAME_MONITOR, "Button", ". . . Unless on the Same Monitor", CHECK_BOX,
     391, 301, 270, 22, &hFontSegoeM15, nullptr},
    {ConfigId::HIDE_INACTIVE_POINTERS, "Button", "Hide Inactive Mouse Pointers", CHECK_BOX, 391,
     333, 270, 22, &hFontSegoeM15, nullptr},
    {ConfigId::MULTI_KEYBOARD, "Button", "Multi Keyboard Enabled", CHECK_BOX, 391, 422, 270, 22,
     &hFontSegoeM15, nullptr},
};

// One "?" picture: its control id, its top-left at 96 DPI (every one is 20 by 19) and the help
// text that helpTextOf finds by the same id for its tooltip.
struct HelpEntry {
    int id;
    int x, y;
    const std::string* text;
};

// The "?" pictures, in the order of creation.
const HelpEntry HELP_PICTURES[] = {
    {10, 322, 257, &RUN_AT_LOGON_HELP_TEXT},
    {13, 322, 122, &CONFINE_MOUSE_BUTTON_HELP_TEXT},
    {226, 322, 164, &OPEN_ON_CURRENT_WORK_SCREEN_HELP_TEXT},
    {23, 322, 289, &CHECK_FOR_UPDATES_HELP_TEXT},
    {24, 322, 321, &SHOW_TRAY_ICON_HELP_TEXT},
    {14, 322, 382, &CONFIGURE_SCREEN_SWITCH_HELP_TEXT},
    {15, 322, 447, &PROGRAM_PAUSED_HELP_TEXT},
    {11, 694, 42, &SEPARATE_MOUSE_AND_TOUCH_HELP_TEXT},
    {18, 694, 74, &RETURN_KEYBOARD_FOCUS_HELP_TEXT},
    {204, 694, 106, &TOUCH_UNLESS_SAME_MONITOR_HELP_TEXT},
    {12, 694, 139, &INSTANT_KEYBOARD_FOCUS_HELP_TEXT},
    {213, 694, 238, &MULTI_MOUSE_ENABLED_HELP_TEXT},
    {214, 694, 270, &RETURN_WINDOW_FOCUS_ON_MOUSE_MOVE_HELP_TEXT},
    {215, 694, 302, &MOUSE_UNLESS_SAME_MONITOR_HELP_TEXT},
    {216, 694, 334, &HIDE_INACTIVE_MOUSE_POINTERS_HELP_TEXT},
    {217, 694, 423, &MULTI_KEYBOARD_ENABLED_HELP_TEXT},
    {218, 694, 463, &VIEW_KEYBOARD_ASSIGNMENTS_HELP_TEXT},
    {219, 694, 503, &ASSIGN_KEYBOARDS_HELP_TEXT},
};

// The order in which the tooltips are attached: "?" ids, with 101 (version) and 9 (switch).
const int TOOLTIP_ORDER[] = {10,  11,  18,  12,  13,  226, 14,  15,  23,  24,
                             101, 204, 213, 214, 215, 216, 217, 218, 219, 9};

// Created at its place and with its font and picture for the window's DPI.
HWND createControl(HWND window, const ControlEntry& entry, uint32_t dpi) {
    // The table's id becomes the child id, so GetDlgItem and WM_COMMAND find the control by it.
    HWND control = CreateWindowExA(
        0, entry.className, entry.text, entry.style, entry.x, entry.y, entry.width, entry.height,
        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(entry.id)), configInstance(), nullptr);
    // Moves the control to its box scaled for dpi and gives it the font and picture for that DPI.
    // It also records the layout, so followDpiChange can redo it when the window changes monitor.
    layOutChild(control,
                ChildLayout{.at96 = {entry.x, entry.y, entry.width, entry.height},
                            .font = entry.font,
                            .icon = entry.picture},
                dpi);
    return control;
}

// CB_ADDSTRING appends because MACRO_LIST has no CBS_SORT, so an item's index in the list is its
// place in macroListItems; setGUIControls selects by that index.
void fillMacroList(HWND list, const char* prefix) {
    for (const std::string& item : macroListItems(prefix)) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
}

// The text of the first "?" row with this id; the tooltips of the "?" pictures get their help
// texts this way.
const std::string& helpTextOf(int id) {
    for (const HelpEntry& entry : HELP_PICTURES) {
        if (entry.id == id) {
            return *entry.text;
        }
    }
    // An id with no row gets this lasting empty string, so the returned reference stays valid.
    static const std::string none;
    return none;
}

}  // namespace

// The order matters: the controls exist before the tooltips look them up with GetDlgItem, and the
// macro lists are filled before setGUIControls selects an item in each.
void createConfigControls(HWND window) {
    // Read once: each control is laid out for the DPI the window had when WM_CREATE ran; later
    // changes go through followDpiChange.
    const uint32_t dpi = layoutDpiOf(window);
    for (const ControlEntry& entry : UPPER_CONTROLS) {
        createControl(window, entry, dpi);
    }
    // Each "?" picture has the same icon and no text or font; its id ties it to its tooltip.
    for (const HelpEntry& help : HELP_PICTURES) {
        createControl(
            window,
            {help.id, "Static", "", PICTURE, help.x, help.y, 20, 19, nullptr, &questionMarkIcon},
            dpi);
    }
    // The labels have id -1 and are never looked up again; the other rows are handled by id just
    // below.
    const ControlEntry lower[] = {
        {-1, "Static", "Configure Monitor Switch Macro:", CHILD, 19, 358, 250, 20, &hFontSegoeM15,
         nullptr},
        {ConfigId::SCREEN_SWITCH_MACRO, "ComboBox", "", MACRO_LIST, 19, 380, 250, 200,
         &hFontSegoeM16, nullptr},
        {-1, "Static", "Corvane On/Off Macro:", CHILD, 19, 425, 250, 20, &hFontSegoeM15, nullptr},
        {ConfigId::PAUSE_MACRO, "ComboBox", "", MACRO_LIST, 19, 445, 250, 200, &hFontSegoeM16,
         nullptr},
        {ConfigId::VIEW_KEYBOARD_ASSIGNMENTS, "Button", "View Keyboard Assignments", PUSH_BUTTON,
         392, 456, 284, 30, &hFontSegoeM16, nullptr},
        {ConfigId::ASSIGN_KEYBOARDS, "Button", "Assign Keyboards / Mouse Pairings", PUSH_BUTTON,
         392, 497, 284, 30, &hFontSegoeM16, nullptr},
        {ConfigId::RESTORE_DEFAULTS, "Button", "Restore Defaults", PUSH_BUTTON, 378, 572, 137, 30,
         &hFontSegoeM16, nullptr},
        {ConfigId::SAVE_AND_CLOSE, "Button", "Save and Close", PUSH_BUTTON, 583, 572, 145, 30,
         &hFontSegoeM16, nullptr},
        {ConfigId::INFO_ABOUT, "Button", "Info / About", PUSH_BUTTON, 237, 541, 120, 30,
         &hFontSegoeM16, nullptr},
        {ConfigId::WEB_LINK, "Static", PRODUCT_WEB_SITE, CHILD | SS_RIGHT | SS_NOTIFY, 208, 584,
         148, 20, &hFontHyperlinkM13, nullptr},
    };
    for (const ControlEntry& entry : lower) {
        HWND control = createControl(window, entry, dpi);
        // Each macro list is filled right after it is created, with the items for its own prefix.
        if (entry.id == ConfigId::SCREEN_SWITCH_MACRO) {
            fillMacroList(control, SCREEN_SWITCH_PREFIX);
        } else if (entry.id == ConfigId::PAUSE_MACRO) {
            fillMacroList(control, PAUSE_PREFIX);
            SetWindowTheme(control, L"Explorer", nullptr);
        } else if (entry.id == ConfigId::INFO_ABOUT) {
            SetWindowTheme(control, L"Explorer", nullptr);
        } else if (entry.id == ConfigId::WEB_LINK) {
            // Kept so the window procedure's WM_CTLCOLORSTATIC can tell this control apart and
            // draw its text in the link colour on a clear background.
            hyperLink = control;
        }
    }
    // Built from the version and the update flags. The string lives until after createControl,
    // which gives the control its text.
    const std::string version = versionLine(APP_VERSION, updateFound, checkForUpdates);
    createControl(window,
                  {ConfigId::VERSION_LINE, "Static", version.c_str(), CHILD, 10, 584, 195, 20,
                   &hFontSegoeM14, nullptr},
                  dpi);
    // The warning icon and its message are created only at this privilege level; at any other
    // level neither control exists.
    if (Corvane::Instance()->privilegeLevel == "non-elevated") {
        // Created with no picture slot, so layOutChild sets none; the system warning icon is set
        // just below at the scaled size.
        HWND warning = createControl(
            window, {-1, "Static", "", CHILD | SS_ICON, 15, 505, 26, 23, nullptr, nullptr}, dpi);
        // LR_SHARED loads the system's shared icon, which the system owns, so nothing here
        // destroys it.
        SendMessageA(warning, STM_SETIMAGE, IMAGE_ICON,
                     reinterpret_cast<LPARAM>(LoadImageA(nullptr, IDI_WARNING, IMAGE_ICON,
                                                         scaleForDpi(26, dpi), scaleForDpi(23, dpi),
                                                         LR_SHARED)));
        createControl(window,
                      {-1, "Static",
                       "Running without Administrator privileges.\nSome features may not work "
                       "correctly.",
                       CHILD, 49, 497, 350, 40, &hFontSegoeM15, nullptr},
                      dpi);
    }
    // Made once and reused for the version id in the loop.
    const std::string versionTip = versionTooltip(APP_VERSION);
    for (int id : TOOLTIP_ORDER) {
        // The id equal to ConfigId::HEADER_LOGO gets the version text and ConfigId::ON_OFF_SWITCH
        // a fixed text. Every other id gets its help text, or the empty string when helpTextOf
        // finds no row.
        const std::string& text = id == ConfigId::HEADER_LOGO ? versionTip
                                  : id == ConfigId::ON_OFF_SWITCH
                                      ? std::string("Program Active Status")
                                      : helpTextOf(id);
        // Each id gets its own tooltip window, in the order of TOOLTIP_ORDER.
        initTooltip(window, GetDlgItem(window, id), text);
    }
    // Shows the current settings only after every control exists.
    setGUIControls(window);
}

// The tooltip window is a topmost popup owned by parent. TTS_NOPREFIX shows an ampersand as it is,
// and TTS_ALWAYSTIP shows the tip even while the window is inactive.
void initTooltip(HWND parent, HWND tool, std::string text) {
    HWND tip =
        CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, configInstance(), nullptr);
    TOOLINFOA info{};
    info.cbSize = sizeof(info);
    // TTF_SUBCLASS lets the tooltip watch the tool's mouse messages itself, so no messages need
    // relaying.
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = tool;
    // uId 0 without TTF_IDISHWND makes the tool the rectangle below; followDpiChange finds it
    // again by the same hwnd and uId to give it a new rectangle.
    info.uId = 0;
    // The whole client area of the tool brings up the tip.
    GetClientRect(tool, &info.rect);
    info.hinst = configInstance();
    info.lpszText = text.data();
    // Sets the wrap width (300 at 96 DPI) and the font for the parent's DPI, and records the
    // tooltip so a DPI change lays it out again. A maximum width also lets the text break into
    // lines.
    layOutTooltip(tip, parent, tool, 300, layoutDpiOf(parent));
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    // The tip stays up for up to 32 seconds and appears 100 milliseconds after the pointer rests.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(32000, 0));
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(100, 0));
}

// Picks the off picture while programPaused is set and the on picture otherwise, scaled for the
// window's current DPI. The window procedure also calls this after a DPI change and on
// GUI_COMMAND_UPDATE_SWITCH.
void setSwitchPicture(HWND window) {
    IconHandle picture =
        pictureForDpi(programPaused ? switchOffIcon : switchOnIcon, layoutDpiOf(window));
    SendDlgItemMessageA(window, ConfigId::ON_OFF_SWITCH, STM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(picture));
}

void showCheckBoxes(HWND window, const std::vector<CheckBoxView>& boxes,
                    const std::vector<ButtonView>& buttons) {
    for (const CheckBoxView& box : boxes) {
        CheckDlgButton(window, box.id, box.checked ? BST_CHECKED : BST_UNCHECKED);
        // enabled is optional: when it holds no value, the box keeps its current enabled state.
        if (box.enabled) {
            EnableWindow(GetDlgItem(window, box.id), *box.enabled);
        }
    }
    // Buttons are always set, enabled or not.
    for (const ButtonView& button : buttons) {
        EnableWindow(GetDlgItem(window, button.id), button.enabled);
    }
}

void setGUIControls(HWND window) {
    // The plan is made from the saved settings and portableMode; this function only shows it.
    const ConfigControlsView view =
        planGUIControls(readConfigSettings(), Corvane::Instance()->portableMode);
    showCheckBoxes(window, view.checkBoxes, view.buttons);
    // The selections are indexes into the lists in the order fillMacroList filled them.
    SendDlgItemMessageA(window, ConfigId::SCREEN_SWITCH_MACRO, CB_SETCURSEL,
                        static_cast<WPARAM>(view.screenSwitchSelection), 0);
    SendDlgItemMessageA(window, ConfigId::PAUSE_MACRO, CB_SETCURSEL,
                        static_cast<WPARAM>(view.pauseSelection), 0);
    setSwitchPicture(window);
}
