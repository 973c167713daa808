// WinEvent handlers of window placement. Main thread (or the configuration thread).
#include "monitors/window_events_win32.h"

// Not built yet: the four handlers only receive their events.

void CALLBACK HandleWinChangeForegroundEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
}
void CALLBACK HandleWinCreateDestroyWindowEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD,
                                                DWORD) {}
void CALLBACK HandleWinMoveSizeEndEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {}
void CALLBACK HandleWinMinimiseEndEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {}
