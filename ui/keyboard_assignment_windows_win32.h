// The keyboard-assignment overlay shown while pairing, and the View Keyboard Assignments window.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

LRESULT CALLBACK AssignmentOverlayWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);
LRESULT CALLBACK ViewKeyboardAssignmentsWndProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam);
// Refills an open View Keyboard Assignments window after devices came or went.
void refreshKeyboardAssignmentsView();
// Shows a message on the pairing overlay (created on the current mouse's screen when missing).
void showAssignKeyboardOverlayMessage(std::string text, uint32_t format, int32_t lineShift);
// Erases every keyboard pairing; saves the settings when asked.
void deleteAllKeyboardAssignments(bool save);
