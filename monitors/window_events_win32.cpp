// WinEvent handlers of window placement: placing and restoring windows is not done yet, so
// the events are only received. Main thread (or the configuration thread).
#include "monitors/window_events_win32.h"

void CALLBACK HandleWinChangeForegroundEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {
}
void CALLBACK HandleWinCreateDestroyWindowEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD,
                                                DWORD) {}
void CALLBACK HandleWinMoveSizeEndEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {}
void CALLBACK HandleWinMinimiseEndEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {}
