// The first-run dialog: one question, two buttons, and its own message loop that also serves
// the tray window. Main thread, inside the start-up.
#include "ui/first_run_dialog_win32.h"

#include "input/hooks/hooks_win32.h"
#include "input/raw_input/listeners.h"
#include "state/globals.h"
#include "ui/config_window_win32.h"
#include "ui/dpi_layout_win32.h"
#include "ui/installation_choice.h"

namespace {

const char* const DIALOG_CLASS = "cvnDefaultInstWindowClass";
const char* const DIALOG_TITLE = "Corvane - Initial Configuration Option";
const char* const QUESTION =
    "Do you plan to use multiple mice or multiple keyboards?\r\nYou can alter this later using the "
    "configurator. ";
// Sizes and places at 96 DPI; the dialog is laid out for its monitor's DPI.
constexpr SizeI DIALOG_SIZE{600, 300};
constexpr RectI QUESTION_RECT{20, 52, 560, 220};

// Set when the dialog's own destruction posts the quit that ends its loop.
bool dialogDestroyed = false;

void warn(const char* text) {
    MessageBoxA(nullptr, text, "Error!", MB_ICONWARNING);
}

// WM_ERASEBKGND does nothing, so the white fill here is the only background. The DPI is read on
// every paint, so after a DPI change the question is redrawn at the new font and place. The
// previous font is selected back before EndPaint so the DC is returned as it was.
void paintQuestion(HWND window) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    SetDCBrushColor(dc, RGB(255, 255, 255));
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    SetBkColor(dc, RGB(255, 255, 255));
    const uint32_t dpi = layoutDpiOf(window);
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(fontForDpi(hFontSegoeP24.load(), dpi)));
    const RectI at = scaleRectForDpi(QUESTION_RECT, dpi);
    RECT text{at.left, at.top, at.right, at.bottom};
    DrawTextA(dc, QUESTION, -1, &text, DT_WORDBREAK | DT_CENTER);
    SelectObject(dc, previous);
    EndPaint(window, &paint);
}

// DestroyWindow runs WM_DESTROY before it returns, so dialogDestroyed is set and the quit is
// posted before this returns. The loop then ends on the dialog's own quit. Raw input and the hooks
// are only set up once the choice has been applied.
void choose(HWND window, InstallationChoice choice) {
    applyInstallationChoice(choice);
    openOrShowGUI();
    DestroyWindow(window);
    rawInputListenerSetup();
    installHooks();
}

LRESULT CALLBACK DefaultInstallationTypeDialogProc(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paintQuestion(window);
            return 0;
        case WM_ERASEBKGND:
            return 0;
        // followDpiChange moves the window to the system's suggested rectangle and lays out the
        // two buttons again.
        case WM_DPICHANGED:
            followDpiChange(window, wParam, lParam);
            return 0;
        // The layouts are forgotten before the quit is posted, so no stale layout for this window
        // stays behind.
        case WM_DESTROY:
            forgetLayouts(window);
            dialogDestroyed = true;
            PostQuitMessage(0);
            return 0;
        case WM_CLOSE:
            // No choice: the program ends, and with no installation type nothing is saved.
            exitOnNextEvent = true;
            DestroyWindow(window);
            return 0;
        case WM_COMMAND:
            // The low word of wParam carries the id of the button that was clicked.
            if (LOWORD(wParam) == FIRST_RUN_CLASSIC_BUTTON_ID) {
                choose(window, InstallationChoice::OneMouseOneKeyboard);
                return 0;
            }
            if (LOWORD(wParam) == FIRST_RUN_MULTI_BUTTON_ID) {
                choose(window, InstallationChoice::SeveralMiceOrKeyboards);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Registering a second time fails with ERROR_CLASS_ALREADY_EXISTS, which counts as success so the
// dialog can be shown again. The favicon handle is read once, at registration.
bool registerDialogClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = 0;
    windowClass.lpfnWndProc = DefaultInstallationTypeDialogProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = static_cast<HICON>(faviconIcon.load());
    windowClass.hIconSm = static_cast<HICON>(faviconIcon.load());
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = DIALOG_CLASS;
    return RegisterClassExA(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Input is attached to the foreground window's thread so that SetForegroundWindow is allowed to
// succeed. Making the window topmost and then not topmost raises it above others without leaving
// it topmost. Input is only detached when it was attached.
void bringToFront(HWND window) {
    HWND front = GetForegroundWindow();
    const DWORD frontThread = front != nullptr ? GetWindowThreadProcessId(front, nullptr) : 0;
    const DWORD ownThread = GetCurrentThreadId();
    const bool attached = frontThread != 0 && frontThread != ownThread &&
                          AttachThreadInput(frontThread, ownThread, TRUE);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    SetFocus(window);
    SetActiveWindow(window);
    if (attached) {
        AttachThreadInput(frontThread, ownThread, FALSE);
    }
}

// Each button is 250×64 at y 160 at 96 DPI. layoutDpiOf gives the DPI that fitWindowToDpi laid the
// window out for.
void addButton(HWND window, int id, const char* text, int x) {
    createLaidOutChild(window, 0, "BUTTON", text, WS_CHILD | WS_VISIBLE | BS_MULTILINE, id,
                       ChildLayout{.at96 = {x, 160, 250, 64}, .font = &hFontSegoeM18},
                       layoutDpiOf(window));
}

}  // namespace

int showDefaultInstallationTypeDialog(HINSTANCE instance, int showCommand) {
    if (!registerDialogClass(instance)) {
        warn("Window Registration Failed!");
    }
    // The window is created at its 96-DPI size and only afterwards fitted to its monitor's DPI. If
    // creation fails, a warning is shown and the loop below still serves the thread's other
    // windows.
    HWND window =
        CreateWindowExA(WS_EX_CLIENTEDGE, DIALOG_CLASS, DIALOG_TITLE,
                        WS_VISIBLE | WS_DLGFRAME | WS_THICKFRAME, CW_USEDEFAULT, CW_USEDEFAULT,
                        DIALOG_SIZE.width, DIALOG_SIZE.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        warn("Window Creation Failed!");
    } else {
        fitWindowToDpi(window, DIALOG_SIZE, layoutDpiOf(window));
        ShowWindow(window, showCommand);
        UpdateWindow(window);
        bringToFront(window);
        addButton(window, FIRST_RUN_CLASSIC_BUTTON_ID, "Only One Mouse /\r\nOne Keyboard", 25);
        addButton(window, FIRST_RUN_MULTI_BUTTON_ID, "Multiple Mice\r\nor Multiple Keyboards", 305);
    }

    // The flag is reset so that a quit left over from an earlier showing is not taken as this
    // dialog's.
    dialogDestroyed = false;
    MSG message{};
    int result = 0;
    // An "ExitNow" on the instance pipe sets exitOnNextEvent and wakes this thread.
    while (!exitOnNextEvent && (result = GetMessageA(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // A result of 0 means WM_QUIT was retrieved; -1 is an error, which is not passed on.
    if (result == 0 && !dialogDestroyed) {
        // Someone else's quit (the tray window's end): the main loop must still see it.
        PostQuitMessage(static_cast<int>(message.wParam));
    }
    // When the loop ends on an exit request or a foreign quit, the dialog is still alive and is
    // destroyed here.
    if (IsWindow(window)) {
        DestroyWindow(window);
    }
    return result;
}
