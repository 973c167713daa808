// Reading what the screen shows. Any thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

// The screen's pixels inside the rectangle at (x, y), top-down rows of blue, green, red and
// unused bytes; empty when the size is not positive or the screen cannot be read.
std::vector<uint8_t> readScreenPixels(int x, int y, int width, int height);
