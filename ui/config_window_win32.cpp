// The configuration window's procedure, its thread and the requests that open it. The procedure
// and the thread: configuration thread; the requests: any thread.
#include "ui/config_window_win32.h"

#include <atomic>
#include <thread>

#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "monitors/screens.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/shell_requests.h"
#include "state/thread_messages.h"
#include "state/window_names.h"
#include "support/task_slots.h"
#include "support/utils.h"
#include "ui/config_controls.h"
#include "ui/config_window_lifecycle.h"
#include "ui/config_window_parts_win32.h"
#include "ui/dpi_layout_win32.h"

namespace {

// The outer size at 96 DPI.
constexpr int WINDOW_WIDTH = 754;
constexpr int WINDOW_HEIGHT = 657;
constexpr COLORREF LINK_COLOUR = RGB(11, 102, 187);

// One configuration thread at a time: a request while the window opens or is open finds it, and a
// request while it closes is kept for the thread that ends.
ConfigWindowLifecycle configWindowLifecycle;
// Runs the configuration thread.
TaskSlot configThreadSlot;

void startConfigThread() {
    configThreadSlot.start(showGUI);
}

}  // namespace

bool waitConfigThreadIdle(int timeoutMs) {
    return configThreadSlot.waitIdle(timeoutMs);
}

void configWindowClosing() {
    configWindowLifecycle.closing();
}

HINSTANCE configInstance() {
    HINSTANCE instance = Corvane::Instance()->instanceHandle;
    return instance != nullptr ? instance : GetModuleHandleA(nullptr);
}

LRESULT CALLBACK GUIWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            fitWindowToDpi(window, {WINDOW_WIDTH, WINDOW_HEIGHT}, layoutDpiOf(window));
            createConfigControls(window);
            break;
        case WM_DPICHANGED:
            followDpiChange(window, wParam, lParam);
            setSwitchPicture(window);
            return 0;
        case WM_COMMAND:
            useConfigControl(window, LOWORD(wParam));
            break;
        case WM_CLOSE:
            configWindowClosing();
            shellRequests().saveSettings();
            break;
        case WM_DESTROY:
            forgetLayouts(window);
            endConfigWindow();
            break;
        case WM_ACTIVATEAPP:
            // This thread's windows come in front or leave it: keyboard raw input follows.
            requestKeyboardListenerCheck();
            break;
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lParam) == static_cast<HWND>(hyperLink.load())) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, LINK_COLOUR);
                SetBkMode(dc, TRANSPARENT);
                return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
            }
            break;
        case WM_GUI_COMMAND:
            if (static_cast<int32_t>(wParam) == GUI_COMMAND_UPDATE_SWITCH) {
                setSwitchPicture(window);
            } else if (static_cast<int32_t>(wParam) == GUI_COMMAND_RESTORE) {
                ShowWindow(window, SW_RESTORE);
                SetForegroundWindow(window);  // restoring alone leaves it behind other windows
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void showGUI() {
    HWND window =
        CreateWindowExA(WS_EX_TOPMOST, CONFIG_WINDOW_CLASS, "Corvane Configurator",
                        WS_VISIBLE | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                        WINDOW_WIDTH, WINDOW_HEIGHT, nullptr, nullptr, configInstance(), nullptr);
    guiWnd = window;
    if (window != nullptr) {
        SetForegroundWindow(window);
        SetFocus(window);
        SetActiveWindow(window);
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            if (message.message == WM_QUIT || exitOnNextEvent) {
                break;
            }
        }
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
    }
    guiWnd = nullptr;
    scaleMouseCursor = getAccessibilityCursorScale(Corvane::Instance()->userSid);
    if (configWindowLifecycle.threadEnded(exitOnNextEvent)) {
        startConfigThread();  // asked for while this window closed
    }
}

void openOrShowGUI() {
    if (!foundDefaultInstallationType) {
        return;
    }
    checkMonitors();
    switch (configWindowLifecycle.request()) {
        case ConfigWindowRequest::StartThread:
            startConfigThread();
            break;
        case ConfigWindowRequest::ShowOpenWindow:
            // Posted, not sent: the caller (the instance pipe, the tray) never waits for the
            // window's thread. A window still being made comes forward by itself.
            if (HWND gui = static_cast<HWND>(guiWnd.load())) {
                PostMessageA(gui, WM_GUI_COMMAND, GUI_COMMAND_RESTORE, 0);
            }
            break;
        case ConfigWindowRequest::OpenAfterClose:
            break;
    }
}
