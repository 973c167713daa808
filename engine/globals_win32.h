// Program-wide state that holds system records, for the Win32 layer only.
#pragma once

#include <windows.h>

#include <mutex>

#include "engine/globals.h"

// The pointer shape last captured for each mouse's ghost pointer (zero until captured).
extern CURSORINFO ghostCursors[MAX_DEVICES];
extern std::mutex ghostCursorsMutex;
