// Window placement: recording where windows are and moving them to the screen in use.
#pragma once

#include <windows.h>

// EnumWindows callback: records the placement of a window worth recording.
BOOL CALLBACK checkThenRecordPlacement(HWND window, LPARAM parameter);
// Re-homes minimised windows onto a screen, at most once every 50 ms.
void setWindowPlacements(int screen);
