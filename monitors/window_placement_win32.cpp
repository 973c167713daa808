// Window placement. Main thread and the mouse-input thread.
#include "monitors/window_placement_win32.h"

#include "engine/corvane.h"

// Not built yet: nothing is recorded.
BOOL CALLBACK checkThenRecordPlacement(HWND, LPARAM) {
    return TRUE;
}

// Not built yet: no window is re-homed.
void setWindowPlacements(int) {}

// Not built yet: no placement hook is installed.
void Corvane::InstallWindowRepositioningHooks() {}

// Not built yet: there is no placement hook to remove.
void Corvane::UninstallWindowRepositioningHooks() {}
