// Stand-in for the window-placement record until window placement lands. Main thread.
#include "engine/engine_calls_win32.h"

BOOL CALLBACK checkThenRecordPlacement(HWND, LPARAM) {
    return TRUE;
}
