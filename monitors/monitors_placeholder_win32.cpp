// Stand-ins for the default screen and the window-placement record until the monitor model
// lands. Main thread.
#include "engine/engine_calls_win32.h"

void setDefaultMonitor() {}

BOOL CALLBACK checkThenRecordPlacement(HWND, LPARAM) {
    return TRUE;
}
