// The notification popup: created and drawn on the thread that shows it (main or
// configuration thread), removed by a posted message from the remover task's thread. Shown from
// inside a hook (the on/off macro), it is created by that thread's message loop right after the
// hook has answered.
#include "state/window_names.h"
#include "ui/notification_win32.h"

#include <mutex>

#include "monitors/screens.h"
#include "state/corvane.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/thread_messages.h"
#include "support/hook_scope.h"
#include "support/task_slots.h"
#include "ui/dpi_layout_win32.h"
#include "ui/notification_rules.h"

namespace {

const char* const NOTIFICATION_TITLE = "Corvane Notification";

class Win32NotificationRemover : public NotificationRemoverSystem {
  public:
    void sleepMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }
    int64_t nowMs() override { return static_cast<int64_t>(GetTickCount64()); }
    // Only the popup's own thread may destroy it.
    void postDestroy(WindowHandle window) override {
        PostMessageA(static_cast<HWND>(window), WM_DESTROY_OWN_WINDOW, 0, 0);
    }
};

// Runs the timer that removes the popup.
TaskSlot notificationRemoverSlot;

void removeNotificationLater() {
    Win32NotificationRemover system;
    notificationRemover(system);
}

ScreenInfo currentMouseScreen() {
    return screenRecord(screenOfMouse(currentMouse.load()));
}

// Drawn once: the popup has no paint handling, so a later repaint shows the background alone.
void drawText(HWND window, const std::string& text, uint32_t dpi) {
    HDC dc = GetDC(window);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(fontForDpi(hFontSegoeP24.load(), dpi)));
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    TextOutA(dc, notificationTextLeft(extent.cx, dpi), scaleForDpi(NOTIFICATION_TEXT_TOP, dpi),
             text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
}

void createNotification(const std::string& text) {
    const ScreenInfo screen = currentMouseScreen();
    // Laid out for the monitor it opens on.
    const uint32_t dpi =
        layoutDpiAt(PointI{screen.left + screen.width / 2, screen.top + screen.height / 2});
    const PointI at = notificationPosition(screen, dpi);
    // Created hidden and shown without activation: a window shown at creation may be activated.
    HWND window =
        CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, NOTIFICATION_CLASS,
                        NOTIFICATION_TITLE, WS_POPUP, at.x, at.y,
                        scaleForDpi(NOTIFICATION_WIDTH, dpi), scaleForDpi(NOTIFICATION_HEIGHT, dpi),
                        nullptr, nullptr, Corvane::Instance()->instanceHandle, nullptr);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // The background is painted now, so it cannot wipe the text later.
    UpdateWindow(window);
    drawText(window, text, dpi);
    if (renewNotification(window)) {
        notificationRemoverSlot.start(removeNotificationLater);
    }
}

// A popup asked for inside a hook: one per thread waits for the thread's message loop, and a
// later request before it is shown only changes its text.
thread_local std::string pendingText;
thread_local UINT_PTR pendingTimer = 0;

void CALLBACK showPendingNotification(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    pendingTimer = 0;
    // A popup shown meanwhile makes way, as the switch lets the earlier one make way.
    HWND earlier = static_cast<HWND>(notificationWindow.load());
    if (earlier != nullptr && IsWindow(earlier)) {
        if (GetWindowThreadProcessId(earlier, nullptr) == GetCurrentThreadId()) {
            DestroyWindow(earlier);
        } else {
            PostMessageA(earlier, WM_DESTROY_OWN_WINDOW, 0, 0);
        }
    }
    createNotification(pendingText);
}

}  // namespace

LRESULT CALLBACK NotificationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY_OWN_WINDOW) {
        DestroyWindow(window);
    } else if (message == WM_DESTROY) {
        forgetLayouts(window);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool waitNotificationRemoverIdle(int timeoutMs) {
    return notificationRemoverSlot.waitIdle(timeoutMs);
}

void showNotification(std::string text) {
    if (!insideHookCallback()) {
        createNotification(text);
        return;
    }
    // Creating a window inside the hook would hold up every application's input meanwhile.
    pendingText = std::move(text);
    if (pendingTimer == 0) {
        pendingTimer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, showPendingNotification);
    }
    if (pendingTimer == 0) {
        createNotification(pendingText);  // no timer to be had: shown at once as before
    }
}
