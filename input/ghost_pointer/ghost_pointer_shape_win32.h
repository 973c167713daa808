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
// The pointer last captured for the mouse (null: none yet).
HCURSOR capturedCursor(int mouse);
// Makes the cursor the mouse's captured pointer, as a capture of it would, without its hot spot
// and size. For tests.
void setCapturedCursor(int mouse, HCURSOR cursor);
// The ghost's box on the screen at the mouse's remembered position, scaled.
BoxI ghostRectOf(int mouse, int screen);
// Whether a capture reads a pointer that is the one captured last again: a new mouse's slot may
// hold the pointer of a mouse that went, whose hot spot and size are not the new mouse's.
enum class CursorCapture { IfChanged, Always };
// Captures the pointer now on screen as the mouse's ghost pointer: its handle, whether it shows,
// its hot spot and size (the standard arrow's when it cannot be read). The one capture of the
// ghost pointers; the mouse is a valid index.
void captureMouseCursor(int mouse, CursorCapture capture);
// Reads whether the mouse's ghost would stand over a mostly white area (ghostOverWhite); the
// mouse is a valid index.
void readBackgroundUnderGhost(int mouse);
// The captured pointer of mouse `from` becomes mouse `to`'s (closing the gap a mouse leaves).
void moveCapturedCursor(int from, int to);
