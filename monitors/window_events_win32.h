// Out-of-context WinEvent handlers of window placement; they run on the thread that installed
// their hooks.
#pragma once

#include <windows.h>

void CALLBACK HandleWinChangeForegroundEvent(HWINEVENTHOOK hook, DWORD event, HWND window,
                                             LONG object, LONG child, DWORD thread, DWORD time);
void CALLBACK HandleWinCreateDestroyWindowEvent(HWINEVENTHOOK hook, DWORD event, HWND window,
                                                LONG object, LONG child, DWORD thread, DWORD time);
void CALLBACK HandleWinMoveSizeEndEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                        LONG child, DWORD thread, DWORD time);
void CALLBACK HandleWinMinimiseEndEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                        LONG child, DWORD thread, DWORD time);

// Hooks one range of WinEvents out of context, skipping this program's own windows; the handler
// runs on the calling thread's message loop.
HWINEVENTHOOK hookWinEvents(DWORD first, DWORD last, WINEVENTPROC handler);
