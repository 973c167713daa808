// Painting a ghost-pointer window. Mouse-input thread (the ghost windows' own).
#pragma once

#include <windows.h>

// Answers WM_PAINT of the mouse's ghost window: draws the mouse's pointer, scaled, into the
// layered window at the ghost's place; `inverted` for the window that draws a black-and-white
// pointer as black on a white area. The mouse is a valid index.
void paintGhost(HWND window, int mouse, bool inverted);
