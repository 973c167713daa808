// Ghost-pointer windows: their procedure, showing and hiding. The windows belong to the
// mouse-input thread; showGhostCursor and hideGhostCursor run on any thread. Drawing the
// captured pointer image is not done yet: the windows stay empty.
#include <windows.h>

#include "engine/globals.h"
#include "input/ghost_pointers.h"
#include "input/ghost_pointers_win32.h"
#include "input/input_messages.h"

LRESULT CALLBACK GhostPointerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 0;
        case WM_DESTROY_OWN_WINDOW:
            DestroyWindow(window);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void showGhostCursor(int) {}

void hideGhostCursor(int mouse) {
    if (mouse < 0 || mouse >= MAX_DEVICES) {
        return;
    }
    for (WindowHandle handle : {ghostCursorWnds[mouse].load(), ghostCursorWndsInv[mouse].load()}) {
        HWND window = static_cast<HWND>(handle);
        SetWindowPos(window, HWND_TOPMOST, -100, -100, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(window, SW_HIDE);
    }
}
