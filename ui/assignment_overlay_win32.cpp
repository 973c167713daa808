// The keyboard-assignment overlay panel: created by the first message while none exists
// (normally on the configuration thread), drawn into from the configuration, keyboard-input and
// mouse-input threads and from the result task. It never takes the focus, so the keyboard stays
// with the window the user types into and no activation has to be undone.
#include <mutex>

#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "monitors/screens.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/thread_messages.h"
#include "state/window_names.h"
#include "ui/assignment_overlay.h"
#include "ui/dpi_layout_win32.h"
#include "ui/keyboard_assignment_windows_win32.h"

namespace {

const char* const OVERLAY_TITLE = "Assign Keyboards / Mouse Pairings";

// The message on display, drawn again when the panel is repainted.
OverlayMessage shownMessage;
std::mutex shownMessageMutex;

void drawMessage(HWND panel, HDC dc, const OverlayMessage& message) {
    RECT client;
    GetClientRect(panel, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    const uint32_t dpi = layoutDpiOf(panel);
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(fontForDpi(hFontSegoeP30.load(), dpi)));
    const RectI r = overlayTextRect(message.lineShift, dpi);
    RECT text{r.left, r.top, r.right, r.bottom};
    DrawTextA(dc, message.text.c_str(), static_cast<int>(message.text.size()), &text,
              message.format);
    SelectObject(dc, previous);
}

HWND createPanel() {
    const int32_t screen = screenOfMouse(currentMouse.load());
    if (screen < 0 || screen >= MAX_DEVICES) {
        return nullptr;
    }
    const ScreenInfo info = screenRecord(screen);
    // Laid out for the monitor it opens on.
    const uint32_t dpi =
        layoutDpiAt(PointI{info.left + info.width / 2, info.top + info.height / 2});
    const RectI r = overlayPanelRect(info, dpi);
    // Created hidden and shown without activation: a visible new top-level window would be
    // activated.
    HWND panel = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                                 ASSIGNMENT_OVERLAY_CLASS, OVERLAY_TITLE, WS_POPUP, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    if (panel == nullptr) {
        return nullptr;
    }
    rememberWindowDpi(panel, dpi);
    assignKeyboardOverlayWindow = panel;
    SetWindowPos(panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return panel;
}

class PanelDisplay : public OverlayDisplay {
  public:
    void show(const OverlayMessage& message) override {
        showAssignKeyboardOverlayMessage(message.text, message.format, message.lineShift);
    }
    void sleepMs(uint32_t ms) override { Sleep(ms); }
    void restoreConfigWindow() override {
        if (HWND gui = static_cast<HWND>(guiWnd.load())) {
            ShowWindow(gui, SW_RESTORE);
        }
        requestKeyboardListenerCheck();  // the assignment has ended
    }
};

}  // namespace

LRESULT CALLBACK AssignmentOverlayWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_DESTROY_OWN_WINDOW) {
        DestroyWindow(window);
    } else if (message == WM_DESTROY) {
        forgetLayouts(window);
    } else if (message == WM_DPICHANGED) {
        followDpiChange(window, wParam, lParam);
        return 0;
    } else if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        OverlayMessage current;
        {
            std::lock_guard<std::mutex> lock(shownMessageMutex);
            current = shownMessage;
        }
        drawMessage(window, dc, current);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void showAssignKeyboardOverlayMessage(std::string text, UINT format, int lineShift) {
    // An assignment shows its prompts here: the keys must reach the keyboard rules meanwhile,
    // even with the program's own window in front.
    requestKeyboardListenerCheck();
    HWND panel = static_cast<HWND>(assignKeyboardOverlayWindow.load());
    if (panel == nullptr || !IsWindow(panel)) {
        panel = createPanel();
        if (panel == nullptr) {
            return;
        }
    }
    const OverlayMessage message{std::move(text), format, lineShift};
    {
        std::lock_guard<std::mutex> lock(shownMessageMutex);
        shownMessage = message;
    }
    if (HDC dc = GetDC(panel)) {
        drawMessage(panel, dc, message);
        ReleaseDC(panel, dc);
    }
    ShowWindow(panel, SW_SHOWNOACTIVATE);
}

void keyboardAssignedMessageRemover() {
    PanelDisplay display;
    runKeyboardAssignedMessageRemover(display);
}
