// The View Keyboard Assignments window, its report and the erasing of all pairings.
// Configuration thread; the report is also refreshed from the input threads.
#include "ui/keyboard_assignment_windows_win32.h"

#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "state/globals.h"
#include "state/shell_requests.h"
#include "ui/assignment_overlay.h"
#include "ui/assignment_report.h"
#include "ui/config_controls.h"
#include "ui/config_window_win32.h"
#include "ui/dpi_layout_win32.h"
#include "ui/help_texts.h"

namespace {

// Child-control ids. WM_COMMAND tells the buttons apart by the low word of wParam, and
// setKeyboardAssignmentInformation finds the report edit through GetDlgItem with REPORT_ID, so
// each id must stay unique within the window.
constexpr int INTRO_ID = 1;
constexpr int ERASE_ID = 2;
constexpr int EXIT_ID = 3;
constexpr int REPORT_ID = 4;
constexpr int ASSIGN_ID = 5;
// Used by no other control and no command.
constexpr int HELP_ICON_ID = 6;

const char* const INTRO_TEXT =
    "Here is a list of all active keyboard assignments. When a keyboard is assigned to a mouse, "
    "they will act as a pair. Typing on the keyboard will normally resume focus from the window "
    "with which the assigned mouse was last interacting. Note that these are saved when you exit "
    "the program (unless marked provisional). We recommend pairing keyboards and mice using the "
    "'assign keyboards button'. Assignments made this way will be made persistent even when this "
    "program is restarted.";

// Places and sizes at 96 DPI; the window is laid out for its monitor's DPI.
HWND addControl(HWND window, DWORD exStyle, const char* className, const char* text, DWORD style,
                int x, int y, int width, int height, int id, const std::atomic<FontHandle>* font) {
    // WS_CHILD and WS_VISIBLE are always added, so callers pass only the control's own styles. The
    // layout is computed for the DPI that layoutDpiOf reports for the window.
    return createLaidOutChild(window, exStyle, className, text, WS_CHILD | WS_VISIBLE | style, id,
                              ChildLayout{.at96 = {x, y, width, height}, .font = font},
                              layoutDpiOf(window));
}

void createControls(HWND window) {
    // The layout at 96 DPI: the intro sits at y 12, and the report runs from y 125 to 525. The
    // three 270-wide buttons sit at y 548, 330 apart (x 20, 350 and 690), so the last one ends at
    // 960, where the report ends too.
    const std::atomic<FontHandle>* m16 = &hFontSegoeM16;
    addControl(window, 0, "STATIC", INTRO_TEXT, 0, 20, 12, 900, 90, INTRO_ID, m16);
    addControl(window, WS_EX_CLIENTEDGE, "EDIT", "",
               WS_BORDER | WS_VSCROLL | ES_READONLY | ES_AUTOVSCROLL | ES_MULTILINE, 20, 125, 940,
               400, REPORT_ID, &hFontSegoeM15);
    addControl(window, 0, "BUTTON", "Erase All Assignments", 0, 20, 548, 270, 40, ERASE_ID, m16);
    HWND assign =
        addControl(window, 0, "BUTTON", "Assign Keyboards", 0, 350, 548, 270, 40, ASSIGN_ID, m16);
    // Assign Keyboards is enabled only when multi-mouse is on. The setting is read once, when the
    // window is created.
    EnableWindow(assign, multiMouseEnabled.load());
    addControl(window, 0, "BUTTON", "Exit", 0, 690, 548, 270, 40, EXIT_ID, m16);
    // SS_NOTIFY lets the static icon receive mouse messages, which its tooltip needs. The icon's
    // right edge at 958 and bottom at 116 keep it just above the report.
    HWND help = createLaidOutChild(
        window, 0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY | SS_ICON, HELP_ICON_ID,
        ChildLayout{.at96 = {938, 97, 20, 19}, .icon = &questionMarkIcon}, layoutDpiOf(window));
    initTooltip(window, help, ASSIGN_KEYBOARDS_WINDOW_HELP_TEXT);
}

// The box has no owner window, and MB_TOPMOST keeps it above the others. Only Yes erases, and it
// passes save = true, so the emptied pairings are written at once.
void eraseAllAfterConfirmation() {
    const int answer = MessageBoxA(
        nullptr, "Are you sure you want to delete all keyboard assignments / mouse pairings?",
        "Confirm Delete All Keyboard Assignments", MB_TOPMOST | MB_YESNO);
    if (answer == IDYES) {
        deleteAllKeyboardAssignments(true);
    }
}

// The order matters. The phase becomes SelectKb before DestroyWindow, because WM_DESTROY restores
// the configuration window unless the phase is SelectKb; this way that window stays hidden while
// pairing. WM_DESTROY also clears the overlay handle, so the prompt shown next gets a new panel.
void startAssigning(HWND window) {
    if (pairingStart(readConfigSettings()) == PairingStart::RefusedWhilePaused) {
        tellPairingRefusedWhilePaused(window);  // the window stays open
        return;
    }
    assignKeyboardPhase = AssignKeyboardPhase::SelectKb;
    DestroyWindow(window);
    const OverlayMessage prompt = firstKeyboardPrompt();
    showAssignKeyboardOverlayMessage(prompt.text, prompt.format, prompt.lineShift);
}

}  // namespace

LRESULT CALLBACK ViewKeyboardAssignmentsWndProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            // The handle is published before the controls exist. A refresh from an input thread in
            // between finds no report control and sets nothing, and the fill below writes the
            // report anyway.
            viewKeyboardAssignmentsWindow = window;
            fitCreatedWindowToDpi(window, lParam);
            requestKeyboardListenerCheck();  // keys must reach the keyboard rules meanwhile
            createControls(window);
            setKeyboardAssignmentInformation(window);
            break;
        }
        case WM_DPICHANGED:
            followDpiChange(window, wParam, lParam);
            // The message is handled here, so it returns without reaching DefWindowProcA.
            return 0;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case EXIT_ID:
                    DestroyWindow(window);
                    break;
                case ASSIGN_ID:
                    startAssigning(window);
                    break;
                case ERASE_ID:
                    eraseAllAfterConfirmation();
                    break;
                default:
                    break;
            }
            break;
        case WM_DESTROY: {
            // However the window ends, a later refresh must not reach it.
            WindowHandle self = window;
            // The handle is cleared only if it still names this window, so a newer view window
            // registered meanwhile stays reachable.
            viewKeyboardAssignmentsWindow.compare_exchange_strong(self, nullptr);
            forgetLayouts(window);
            requestKeyboardListenerCheck();
            // Leaving for pairing keeps the configuration window hidden. Closing in any other way
            // brings it back, if it exists.
            if (assignKeyboardPhase.load() != AssignKeyboardPhase::SelectKb) {
                if (HWND gui = static_cast<HWND>(guiWnd.load())) {
                    ShowWindow(gui, SW_RESTORE);
                }
            }
            // The pairing this window starts gets a fresh panel.
            assignKeyboardOverlayWindow = nullptr;
            break;
        }
        default:
            break;
    }
    // Every message ends here unless a case returned early. This includes WM_CREATE and WM_COMMAND
    // after their handling.
    return DefWindowProcA(window, message, wParam, lParam);
}

void tellPairingRefusedWhilePaused(HWND owner) {
    MessageBoxA(owner, PAIRING_WHILE_PAUSED_TEXT, PAIRING_WHILE_PAUSED_TITLE,
                MB_TOPMOST | MB_ICONINFORMATION | MB_OK);
}

// The report is built from a snapshot of the assignment state. Nothing is set when the window has
// no report control.
void setKeyboardAssignmentInformation(HWND window) {
    const std::string report = buildKeyboardAssignmentReport(snapshotAssignmentReportState());
    if (HWND control = GetDlgItem(window, REPORT_ID)) {
        SetWindowTextA(control, report.c_str());
    }
}

void refreshKeyboardAssignmentsView() {
    // The handle is loaded once. With no view window open, the call does nothing.
    if (HWND view = static_cast<HWND>(viewKeyboardAssignmentsWindow.load())) {
        setKeyboardAssignmentInformation(view);
    }
}

// The pairings are forgotten first, so the refreshed report already shows them gone and the save
// writes the emptied state.
void deleteAllKeyboardAssignments(bool save) {
    forgetAllKeyboardAssignments();
    refreshKeyboardAssignmentsView();
    if (save) {
        shellRequests().saveSettings();
    }
}
