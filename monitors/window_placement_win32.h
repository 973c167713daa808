// Window placement: recording where windows are and moving them to the screen in use.
#pragma once

#include <windows.h>

// EnumWindows callback: records the placement of a window worth recording.
BOOL CALLBACK checkThenRecordPlacement(HWND window, LPARAM parameter);
// Re-homes minimised windows onto a screen, at most once every 50 ms. The pass itself runs on a
// thread of its own after the call has returned.
void setWindowPlacements(int screen);
// EnumWindows callback of setWindowPlacements; the LPARAM is the target screen.
BOOL CALLBACK setWindowPlacementsEnumWindowsProc(HWND window, LPARAM screen);
// Reports a creation (created) or activation of a window; a pair within 2000 ms moves a window
// that is not on the screen in use there, and then calls the paired-window handler.
void newWindowMonitorMove(HWND window, bool created);
// What follows a paired window event, on the main thread: the engine shell hands down the focus
// rules' look at the window in front, at start-up.
void installPairedWindowHandler(void (*handler)());
// Puts a window that was restored from minimised at its recorded rectangle on the screen in use.
void restoreWindowOnScreenInUse(HWND window);
