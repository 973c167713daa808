// Stand-ins for the notification, keyboard-assignment overlay, View Keyboard Assignments and
// About windows until they land. Whichever thread creates them.
#include "engine/engine_calls_win32.h"

LRESULT CALLBACK NotificationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK AssignmentOverlayWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ViewKeyboardAssignmentsWndProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void showNotification(const std::string&) {}
