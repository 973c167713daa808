// The keyboard-assignment overlay shown while pairing, and the View Keyboard Assignments window.
#pragma once

#include <windows.h>

LRESULT CALLBACK AssignmentOverlayWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);
LRESULT CALLBACK ViewKeyboardAssignmentsWndProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam);
// Refills an open View Keyboard Assignments window after devices came or went.
void refreshKeyboardAssignmentsView();
