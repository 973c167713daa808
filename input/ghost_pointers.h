// Ghost pointers: look-alike pointers in click-through top-most windows, two per mouse. The
// windows belong to the mouse-input thread; show and hide may be called from any thread.
#pragma once

// Shows the fitting ghost window of the mouse at its remembered position.
void showGhostCursor(int mouse);
// Hides both ghost windows of the mouse.
void hideGhostCursor(int mouse);
