// Screens, desktop bounds and the monitor check: the fixed-size copy of the monitor list that
// the input engine reads on every pointer event. The check runs on the main thread, the
// instance-pipe thread and the configuration thread; one check runs at a time.
#pragma once

#include <cstdint>

#include "state/screen_info.h"
#include "support/geometry.h"

class MonitorSystem;

// Re-reads the monitors; on a changed layout rewrites the screens, the desktop bounds and
// everything kept per screen index, and recomputes the default screen.
void checkMonitors(MonitorSystem& system);
// defaultMonitor = the screen under the pointer, 0 when no screen holds it.
void setDefaultMonitor(MonitorSystem& system);
// The same two with Windows' monitors and pointer (Windows builds): what the tray window runs
// on a display change, and Initialisation, the instance pipe and the configuration window.
void checkMonitors();
void setDefaultMonitor();
// A copy of one screen's record read under its lock; an empty record for an index out of range.
ScreenInfo screenRecord(int32_t screen);
// The first screen that holds the point (right and bottom edges excluded); -1 when none.
int getScreenFromCoords(int x, int y);
// A mouse's default point on a screen: the centre, moved 21 right on screens wider than 100
// pixels and 5 down on screens taller than 100 pixels.
PointI defaultPointOnScreen(const ScreenInfo& screen);
