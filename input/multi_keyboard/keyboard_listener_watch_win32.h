// Keyboard raw input while the program's own windows are in front: removed, so keys typed into
// them are never redirected; registered again as soon as another window is in front. Keyboard-
// input thread (the watch) and the foreground tracking.
#pragma once

// Removes or restores keyboard raw input depending on the window in front.
void checkForRawKeyInputDisableDuringGUI();
// Applies that rule on the calling thread every 250 ms, whatever the focus options, so multi
// keyboard works without the foreground tracking. Needs the thread's message loop.
void startKeyboardListenerWatch();
