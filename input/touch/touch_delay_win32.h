// The delayed click of the touch-delay mode. Body of a detached thread.
#pragma once

#include <string>

// Waits delayMs, then sends a left press and, 1 ms later, a release marked as a delayed click.
// The text is always "down" and is not used.
void waitThenClick(int x, int y, std::string text, int delayMs);
