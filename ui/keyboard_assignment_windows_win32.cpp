// The keyboard-assignment overlay and the View Keyboard Assignments window. The threads that
// create them.
#include "ui/keyboard_assignment_windows_win32.h"

// Not built yet: a plain window procedure.
LRESULT CALLBACK AssignmentOverlayWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Not built yet: a plain window procedure.
LRESULT CALLBACK ViewKeyboardAssignmentsWndProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Not built yet: there is no window to refresh.
void refreshKeyboardAssignmentsView() {}

// Not built yet: no overlay is shown.
void showAssignKeyboardOverlayMessage(std::string, uint32_t, int32_t) {}

// Not built yet: nothing is erased.
void deleteAllKeyboardAssignments(bool) {}
