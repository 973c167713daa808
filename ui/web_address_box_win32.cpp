// The web address box; see web_address_box_win32.h. Thread that shows it.
#include "ui/web_address_box_win32.h"

#include "state/globals.h"
#include "state/window_names.h"
#include "ui/dpi_layout_win32.h"

namespace {

constexpr char BOX_TITLE[] = "Corvane";
constexpr char BOX_TEXT[] =
    "The page could not be opened with your rights. Copy its address into your browser:";
// The box's size at 96 DPI; on WM_CREATE the new window is handed to fitCreatedWindowToDpi before
// its controls are made.
constexpr int WIDTH_AT_96 = 480;
constexpr int HEIGHT_AT_96 = 170;

// One box per thread: a second page's address goes into the box already shown.
thread_local HWND shownBox = nullptr;

// Runs from WM_CREATE, so the box has no children yet. The DPI is read once and is used for all
// three children. The edit gets WEB_ADDRESS_EDIT_ID, which showWebAddressBox later finds with
// GetDlgItem. The button gets IDOK, which WM_COMMAND treats as closing.
void createControls(HWND box) {
    const uint32_t dpi = layoutDpiOf(box);
    createLaidOutChild(box, 0, "STATIC", BOX_TEXT, WS_CHILD | WS_VISIBLE, WEB_ADDRESS_TEXT_ID,
                       ChildLayout{.at96 = {14, 12, 440, 36}, .font = &hFontSegoeM15}, dpi);
    createLaidOutChild(box, WS_EX_CLIENTEDGE, "EDIT", "",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL,
                       WEB_ADDRESS_EDIT_ID,
                       ChildLayout{.at96 = {14, 52, 440, 26}, .font = &hFontSegoeM15}, dpi);
    createLaidOutChild(box, 0, "BUTTON", "OK",
                       WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
                       ChildLayout{.at96 = {354, 90, 100, 30}, .font = &hFontSegoeM15}, dpi);
}

}  // namespace

HWND showWebAddressBox(const std::string& address) {
    // A box is created when there is none yet, or when the kept handle no longer names a window.
    // Otherwise the shown box is reused and only its text changes.
    if (shownBox == nullptr || !IsWindow(shownBox)) {
        shownBox =
            CreateWindowExA(WS_EX_TOPMOST, WEB_ADDRESS_BOX_CLASS, BOX_TITLE,
                            WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, WIDTH_AT_96,
                            HEIGHT_AT_96, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        // When creation fails, the caller gets nullptr and shownBox stays nullptr, so the next
        // call tries to create the box again.
        if (shownBox == nullptr) {
            return nullptr;
        }
    }
    HWND field = GetDlgItem(shownBox, WEB_ADDRESS_EDIT_ID);
    SetWindowTextA(field, address.c_str());
    ShowWindow(shownBox, SW_SHOW);
    // The box is brought in front and focus goes to the field. EM_SETSEL from 0 to -1 selects all
    // of its text, so the user can copy the address at once.
    SetForegroundWindow(shownBox);
    SetFocus(field);
    SendMessageA(field, EM_SETSEL, 0, -1);
    return shownBox;
}

LRESULT CALLBACK WebAddressBoxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            fitCreatedWindowToDpi(window, lParam);
            createControls(window);
            break;
        case WM_DPICHANGED:
            followDpiChange(window, wParam, lParam);
            return 0;
        // A click notification from IDOK or IDCANCEL destroys the box. Every WM_COMMAND is
        // answered 0 without reaching DefWindowProcA.
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED &&
                (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
                DestroyWindow(window);
            }
            return 0;
        // forgetLayouts is told of the window before it goes. shownBox is cleared only when it
        // still names this window, so the next showWebAddressBox creates a new box.
        case WM_DESTROY:
            forgetLayouts(window);
            if (shownBox == window) {
                shownBox = nullptr;
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
