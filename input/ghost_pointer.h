// Ghost pointers: each mouse's two click-through windows (normal and inverted) that draw its
// captured pointer where the mouse stands while the real pointer is elsewhere. The windows
// belong to the mouse-input thread; show, hide and capture may be called from any thread.
#pragma once

#include <cstdint>

// Shows the fitting ghost window of the mouse at its remembered position (nothing for a
// negative index or a mouse without a screen).
void showGhostCursor(int mouse);
// Hides both ghost windows of the mouse (nothing for a negative index).
void hideGhostCursor(int mouse);
// Captures the pointer now on screen as the mouse's ghost pointer (after 1 ms).
void checkAndUpdateMouseCursor(int mouse);
// Asks the capture worker to run checkAndUpdateMouseCursor(mouse) a millisecond from now;
// requests that arrive before it ran are served by that one capture. Never blocks.
void requestCursorCapture(int mouse);
// Creates the mouse's two ghost windows on the calling thread, after destroying any pair it
// had, then shows the ghost pointer from a detached thread. Mouse-input thread.
void createGhostPointerWindows(int mouse);
