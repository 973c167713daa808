// The keyboard-assignment overlay and the View Keyboard Assignments window. The threads that
// create them.
#include "ui/keyboard_assignment_windows_win32.h"

#include "engine/globals.h"
#include "input/multi_keyboard/assignment_phase.h"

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

// Not built yet: nothing is drawn.
void showAssignKeyboardOverlayMessage(std::string, UINT, int) {}

// Not built yet: waits out the result, then returns to the next prompt without drawing.
void keyboardAssignedMessageRemover() {
    while (keyboardAssignedMessageTimer > 0) {
        Sleep(100);
        keyboardAssignedMessageTimer -= 100;
    }
    keyboardAssignedMessageTimer = 0;
    assignKeyboardSelected = -1;
    setKeyboardAssignmentPhase(assignKeyboardOverlayWindow.load() != nullptr ? PHASE_SELECT_KEYBOARD
                                                                             : "");
}
