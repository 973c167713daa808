// The pointer shape each ghost draws, captured from the pointer on screen, and where the ghost
// stands. Captured on the capture worker's thread (or whichever thread asks for a capture at
// once); read by the ghost windows' painting on the mouse-input thread.
#pragma once

#include <windows.h>

#include "support/geometry.h"

// The arrow every system has, drawn when a captured pointer cannot be.
HCURSOR standardArrow();
// The cursor the mouse's ghost draws: the captured one whenever it can be read.
HCURSOR cursorToDraw(int mouse);
// The ghost's box on the screen at the mouse's remembered position, scaled.
BoxI ghostRectOf(int mouse, int screen);
// Whether the inverted ghost window fits the mouse (a black-and-white pointer over white),
// as read after its last capture.
bool ghostOverWhite(int mouse);

// Captures the pointer now on screen as the mouse's ghost pointer (after 1 ms); the mouse is a
// valid index.
void captureMouseCursor(int mouse);
// Reads whether the mouse's ghost would stand over a mostly white area; the mouse is a valid
// index.
void readBackgroundUnderGhost(int mouse);
