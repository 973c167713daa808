// Keyboard raw input while the program's own windows are in front: removed, so keys typed into
// them are never redirected; registered again as soon as another window is in front. The rule
// runs when something that decides it changes (the activation of the program's own windows,
// the foreground tracking, a keyboard assignment, the View Keyboard Assignments window, a reset),
// never on a period: an idle program stays asleep. Keyboard-input thread; requests from any
// thread.
#pragma once

// Removes or restores keyboard raw input depending on the window in front. Keyboard-input
// thread.
void checkForRawKeyInputDisableDuringGUI();
// Asks the keyboard-input thread to apply that rule; returns at once. Any thread.
void requestKeyboardListenerCheck();
