// The keyboard-assignment overlay shown while pairing, and the View Keyboard Assignments window.
#pragma once

#include <windows.h>

#include <string>

LRESULT CALLBACK AssignmentOverlayWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);
LRESULT CALLBACK ViewKeyboardAssignmentsWndProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam);
// Refills an open View Keyboard Assignments window after devices came or went.
void refreshKeyboardAssignmentsView();
// Draws a message into the overlay (format: DrawText flags; the text's top edge is raised by
// lineShift lines), creating the overlay on the current mouse's screen when there is none.
void showAssignKeyboardOverlayMessage(std::string text, UINT format, int lineShift);
// Shows a pairing result, blinking, for keyboardAssignedMessageTimer ms, then asks for the next
// keyboard (or ends the pairing when the overlay has been closed). A short task of its own.
void keyboardAssignedMessageRemover();
