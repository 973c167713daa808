// windowRestorePositions: per screen, the normal rectangle (screen coordinates) of each window
// recorded while it lay on that screen. Guarded by windowRestorePositionsMutex; any thread.
#pragma once

#include <cstdint>

#include "support/geometry.h"
#include "support/handles.h"

// Inserts or replaces the window's rectangle on the screen; with onlyWhenNew an existing entry
// stays. Screens outside 0..63 are ignored.
void recordWindowRect(int32_t screen, WindowHandle window, const RectI& rect, bool onlyWhenNew);
// The window's rectangle on the screen; false when it has none there.
bool recordedWindowRect(int32_t screen, WindowHandle window, RectI& rect);
// Erases the window from the records of every screen from 0 to screenCount - 1.
void forgetWindowRects(WindowHandle window);
