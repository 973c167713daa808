// The About window: version, mode and three links over the background picture. Configuration
// thread; the handle variables are written only there.
#include "ui/about_window_win32.h"

#include "state/corvane.h"
#include "state/globals.h"
#include "ui/about_texts.h"
#include "ui/dpi_layout_win32.h"
#include "ui/web_page_win32.h"

namespace {

// Ids of the non-link controls; the link ids come from about_texts.h, so the window procedure and
// aboutLinkAddress agree on them.
constexpr int PICTURE_ID = 101;
constexpr int VERSION_ID = 1;
constexpr int EXIT_ID = 8;
constexpr int MODE_ID = 104;
constexpr COLORREF LINK_COLOUR = RGB(11, 102, 187);

// A child window's control id is passed in CreateWindowEx's menu argument; going through INT_PTR
// widens the int to pointer size.
HMENU idOf(int id) {
    return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
}

using FontSlot = std::atomic<FontHandle>;

// Places and sizes at 96 DPI; the window is laid out for its monitor's DPI.
HWND addControl(HWND window, const char* className, const char* text, DWORD style, int x, int y,
                int width, int height, int id, const FontSlot* font) {
    // Hands the 96-DPI rectangle and font slot to createLaidOutChild together with the window's
    // layout DPI, which does the creating and scaling.
    return createLaidOutChild(window, 0, className, text, WS_CHILD | WS_VISIBLE | style, id,
                              ChildLayout{.at96 = {x, y, width, height}, .font = font},
                              layoutDpiOf(window));
}

// Uses the wide-character API so the std::wstring texts from about_texts go in unconverted; the
// control is created at the 96-DPI values, and layOutChild then places and sizes it for the
// window's DPI.
HWND addWideText(HWND window, const std::wstring& text, DWORD style, int x, int y, int width,
                 int height, int id, const FontSlot* font) {
    HWND control =
        CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, width,
                        height, window, idOf(id), GetModuleHandleW(nullptr), nullptr);
    layOutChild(control, ChildLayout{.at96 = {x, y, width, height}, .font = font},
                layoutDpiOf(window));
    return control;
}

void createControls(HWND window) {
    // The picture covers the whole 620 by 415 client area at 96 DPI; the texts are laid over it,
    // and WM_CTLCOLORSTATIC gives them a transparent background.
    HWND picture =
        CreateWindowExA(0, "STATIC", "Corvane", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 620, 415,
                        window, idOf(PICTURE_ID), GetModuleHandleA(nullptr), nullptr);
    layOutChild(picture, ChildLayout{.at96 = {0, 0, 620, 415}, .aboutBackground = true},
                layoutDpiOf(window));
    addWideText(window, aboutVersionLine(APP_VERSION), 0, 28, 20, 380, 150, VERSION_ID,
                &hFontSegoeBoldM28);
    addControl(window, "BUTTON", "Exit", 0, 468, 285, 100, 40, EXIT_ID, &hFontSegoeM16);
    const FontSlot* link = &hFontHyperlinkP24;
    // SS_NOTIFY makes a click on a static link send WM_COMMAND with its id to this window.
    addControl(window, "static", "User Manual", SS_NOTIFY, 32, 225, 105, 20, ABOUT_MANUAL_LINK_ID,
               link);
    addControl(window, "static", "F.A.Q", SS_NOTIFY, 166, 225, 50, 20, ABOUT_FAQ_LINK_ID, link);
    addControl(window, "static", "Terms and Conditions", SS_NOTIFY, 241, 225, 180, 20,
               ABOUT_TERMS_LINK_ID, link);
    // The mode flags are read once, when the controls are created; the mode text shown is fixed
    // from then on.
    const Corvane* program = Corvane::Instance();
    addWideText(window, aboutModeText(program->serviceMode, program->portableMode), SS_RIGHT, 400,
                10, 180, 20, MODE_ID, &hFontSegoeM14);
}

// Each window's own controls are known by their ids, so a second About window is never taken
// for the first.
bool isLink(int controlId) {
    return controlId == ABOUT_MANUAL_LINK_ID || controlId == ABOUT_FAQ_LINK_ID ||
           controlId == ABOUT_TERMS_LINK_ID;
}

// The version and mode texts also get a transparent background, but they keep the default text
// colour; only links are recoloured.
bool isTextOverPicture(int controlId) {
    return isLink(controlId) || controlId == VERSION_ID || controlId == MODE_ID;
}

// Exit and WM_CLOSE both come here: the window held in guiWnd, if any, is restored before this one
// is destroyed.
void closeAbout(HWND window) {
    if (HWND gui = static_cast<HWND>(guiWnd.load())) {
        ShowWindow(gui, SW_RESTORE);
    }
    DestroyWindow(window);
}

}  // namespace

LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // The window is fitted to its DPI before the controls are created, so each one is laid
            // out for the final DPI.
            fitCreatedWindowToDpi(window, lParam);
            createControls(window);
            break;
        case WM_DPICHANGED:
            followDpiChange(window, wParam, lParam);
            // Returns without DefWindowProc because followDpiChange has already handled the new
            // DPI.
            return 0;
        case WM_DESTROY:
            // Drops the layouts recorded for this window and its controls.
            forgetLayouts(window);
            break;
        case WM_CTLCOLORSTATIC: {
            const int controlId = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
            // The picture and the Exit button get default colouring.
            if (!isTextOverPicture(controlId)) {
                break;
            }
            HDC dc = reinterpret_cast<HDC>(wParam);
            if (isLink(controlId)) {
                SetTextColor(dc, LINK_COLOUR);
            }
            SetBkMode(dc, TRANSPARENT);
            // The null stock brush with transparent mode leaves the background picture visible
            // behind the text.
            return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        }
        case WM_COMMAND: {
            // The low word carries the control id; the high word holds the notification code,
            // which is ignored.
            const int id = LOWORD(wParam);
            if (id == EXIT_ID) {
                closeAbout(window);
            } else if (const std::string address = aboutLinkAddress(id); !address.empty()) {
                openWebPage(address, Corvane::Instance()->serviceMode);
            }
            break;
        }
        case WM_CLOSE:
            // Returning 0 keeps DefWindowProc from destroying the window before closeAbout has
            // restored the configuration window.
            closeAbout(window);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
