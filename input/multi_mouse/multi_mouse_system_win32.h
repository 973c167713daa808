// What the multi-mouse engine does to the system: ghost pointers of newly registered mice, ghost
// windows following their mice, and clicks replayed at a mouse's own position. Mouse-input
// thread; the replay runs on a short thread of its own.
#pragma once

#include <cstdint>

#include "input/ghost_pointer/ghost_geometry.h"
#include "support/geometry.h"

// Captures the pointer now on screen for the mouse (shown, hot spot from its icon) and asks the
// mouse-input window for the mouse's two ghost windows.
void createGhostPointersFor(int32_t mouse);
// Moves and sizes both ghost windows of the mouse; z-order and activation stay as they are.
void moveGhostWindows(int32_t mouse, BoxI rect);
// Injects a press or wheel turn together with a move to the point (absolute over the virtual
// desktop), marked as the program's own input, from a detached thread.
void replayMouseInput(PointI at, uint32_t buttonFlag, int16_t mouseData);
