// Stand-ins for the ghost pointers, the raw-input windows, the hook reset, the foreground check
// and pointer moves until the input engine lands. Their callers' threads.
#include "engine/engine_calls_win32.h"

LRESULT CALLBACK GhostPointerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK RawInputMouseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK RawInputKeyboardWindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void hideGhostCursor(int) {}
void showGhostCursor(int) {}
void resetHooksAndListeners() {}
void checkForegroundWindowAsync(bool) {}

void moveMouseAsync(int x, int y, bool) {
    SetCursorPos(x, y);
}
