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
