// The keyboard-assignment overlay shown while pairing, and the View Keyboard Assignments window.
#pragma once

#include <windows.h>

#include <string>

// ---- the overlay panel (ui/assignment_overlay_win32.cpp) ----
// Destroys the panel on WM_DESTROY_OWN_WINDOW; redraws the last message when painted.
LRESULT CALLBACK AssignmentOverlayWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam);
// Replaces the panel's message, creating the panel on the current mouse's screen when there is
// none (nothing is shown while that mouse is on no screen). The panel never takes the focus.
// Any thread; a panel created here belongs to the calling thread.
void showAssignKeyboardOverlayMessage(std::string text, UINT format, int lineShift);
// The task that blinks a pairing result and then prompts for the next keyboard. Own thread.
void keyboardAssignedMessageRemover();

// ---- the View Keyboard Assignments window (configuration thread) ----
LRESULT CALLBACK ViewKeyboardAssignmentsWndProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam);
// Builds the report and sets it as the text of the window's report control. Any thread: from
// another thread the call waits until the configuration thread has set the text.
void setKeyboardAssignmentInformation(HWND window);
// Refills an open View Keyboard Assignments window after devices or pairings changed.
void refreshKeyboardAssignmentsView();
// Tells the user in a short box over the owner window that keyboards cannot be assigned while
// Corvane is disabled. Waits for the answer.
void tellPairingRefusedWhilePaused(HWND owner);
// Makes every keyboard non-assigned, forgets the saved pairings, refreshes an open View window
// and, when save is set, writes CONFIG.ini.
void deleteAllKeyboardAssignments(bool save);
