// Ghost pointers: look-alike pointers in click-through top-most windows, two per mouse (normal
// and inverted), drawn where the mouse stands while the real pointer is elsewhere. The windows
// belong to the mouse-input thread; show, hide and capture may be called from any thread.
#pragma once

// Shows the fitting ghost window of the mouse at its remembered position (nothing for a
// negative index or a mouse without a screen). Inside the mouse hook it is done right after the
// hook has answered, by the windows' own thread.
void showGhostCursor(int mouse);
// Hides both ghost windows of the mouse (nothing for a negative index); inside the mouse hook,
// like showing, right after it.
void hideGhostCursor(int mouse);
// Captures the pointer now on screen as the mouse's ghost pointer (after 1 ms).
void checkAndUpdateMouseCursor(int mouse);
// Asks the capture worker to run checkAndUpdateMouseCursor(mouse) a millisecond from now, or,
// when it captured within the last CAPTURE_PAUSE_MS, once that time is up; requests that arrive
// before it ran are served by that one capture. Never blocks.
void requestCursorCapture(int mouse);
