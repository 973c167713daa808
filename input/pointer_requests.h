// Requests for the real pointer shared by the input engine: a move through the main thread, and
// whether another program confines the pointer. Any thread.
#pragma once

// Asks the main thread to put the real pointer at (x, y); returns at once.
void moveMouse(int x, int y);
// Another program clips the pointer to less than the desktop (false when the user lets the
// program work while the pointer is clipped).
bool isMouseBounded();
