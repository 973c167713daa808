// Out-of-context WinEvent handlers of window placement and the switch of their hooks; the
// handlers run on the main thread, which installs their hooks.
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

// Window placement's WinEvent hooks on, after recording every top-level window's placement, or
// off, forgetting the recorded placements. Main thread: the hooks live as long as their thread.
void switchWindowPlacementHooks(bool on);

// Hooks one range of WinEvents out of context, skipping this program's own windows; the handler
// runs on the calling thread's message loop.
HWINEVENTHOOK hookWinEvents(DWORD first, DWORD last, WINEVENTPROC handler);
