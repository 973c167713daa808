// The About window. Configuration thread.
#include "ui/about_window_win32.h"

// Not built yet: a plain window procedure.
LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
