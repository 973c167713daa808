// Program-wide state that holds system records and so needs windows.h.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <mutex>

#include "state/globals.h"

// The pointer shape last captured for each mouse's ghost pointer.
extern CURSORINFO ghostCursors[MAX_DEVICES];
extern std::mutex ghostCursorsMutex;

// The tray icon's registration; all zero until the icon is first added.
extern NOTIFYICONDATAA nid;
extern std::mutex nidMutex;
