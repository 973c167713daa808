// Ghost-pointer windows: their procedure, showing and hiding, and the entry points of the ghost
// pointers. The windows belong to the mouse-input thread; show, hide and capture may be called
// from any thread (asked inside the mouse hook, showing and hiding run on the windows' thread
// right after it). Painting, the shape capture and the capture worker live beside this file.
#include <windows.h>

#include <atomic>

#include "input/ghost_pointer/cursor_capture_worker_win32.h"
#include "input/ghost_pointer/ghost_painting_win32.h"
#include "input/ghost_pointer/ghost_pointer_shape_win32.h"
#include "input/ghost_pointer/ghost_pointers.h"
#include "input/ghost_pointer/ghost_pointers_win32.h"
#include "input/ghost_pointer/ghost_state.h"
#include "input/ghost_pointer/ghost_window_identity.h"
#include "input/input_messages.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "support/hook_scope.h"
#include "support/no_activate_window_win32.h"

namespace {

HWND asWindow(WindowHandle handle) {
    return static_cast<HWND>(handle);
}

// ---- showing and hiding ----
void showNow(int mouse) {
    const int screen = onScreen[mouse].load();
    if (screen < 0) {
        return;
    }
    HWND normal = asWindow(ghostCursorWnds[mouse].load());
    HWND inverted = asWindow(ghostCursorWndsInv[mouse].load());
    const BoxI rect = ghostRectOf(mouse, screen);
    const bool useInverted = ghostOverWhite[mouse].load();
    HWND shown = useInverted ? inverted : normal;
    HWND other = useInverted ? normal : inverted;
    if (shown != nullptr) {
        showNoActivateAt(shown, RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
        InvalidateRect(shown, nullptr, FALSE);
    }
    if (other != nullptr) {
        hideNoActivate(other);
    }
}

bool eitherShown(int mouse) {
    for (WindowHandle handle : {ghostCursorWnds[mouse].load(), ghostCursorWndsInv[mouse].load()}) {
        if (handle != nullptr && IsWindowVisible(asWindow(handle))) {
            return true;
        }
    }
    return false;
}

void hideNow(int mouse) {
    for (WindowHandle handle : {ghostCursorWnds[mouse].load(), ghostCursorWndsInv[mouse].load()}) {
        HWND window = asWindow(handle);
        if (window != nullptr && IsWindowVisible(window)) {
            parkNoActivate(window, POINT{-100, -100});
        }
    }
}

// Showing or hiding a top-most layered window is the display's work, milliseconds under Wine;
// inside the mouse hook it is only asked for here (ghostWish) and done by the ghost window's own
// thread (the hook's) right after the hook has answered. What was asked last wins; a call outside
// the hook acts at once and cancels what the hook asked before. The request goes to one of the
// mouse's windows, which knows its mouse: when a mouse goes before the request is served, wish
// and windows have moved to the mouse's new index together.

void askFromHook(int mouse, GhostWish wish) {
    HWND target = asWindow(ghostCursorWnds[mouse].load());
    if (target == nullptr) {
        target = asWindow(ghostCursorWndsInv[mouse].load());
    }
    if (target == nullptr) {
        return;
    }
    if (ghostWish[mouse].exchange(wish) == GhostWish::None) {
        PostMessageA(target, WM_APPLY_GHOST_VISIBILITY, 0, 0);
    }
}

void applyWish(int mouse) {
    if (!isValidIndex(mouse)) {
        return;
    }
    switch (ghostWish[mouse].exchange(GhostWish::None)) {
        case GhostWish::Show:
            showNow(mouse);
            break;
        case GhostWish::Hide:
            hideNow(mouse);
            break;
        case GhostWish::None:
            break;
    }
}

}  // namespace

LRESULT CALLBACK GhostPointerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 0;
        case WM_DESTROY_OWN_WINDOW:
            DestroyWindow(window);
            return 0;
        case WM_APPLY_GHOST_VISIBILITY:
            applyWish(ghostWindowIdentity(GetWindowLongPtrA(window, GWLP_USERDATA)).mouse);
            return 0;
        case WM_PAINT: {
            const GhostWindowIdentity identity =
                ghostWindowIdentity(GetWindowLongPtrA(window, GWLP_USERDATA));
            if (!isValidIndex(identity.mouse)) {
                // Not (or no longer) a mouse's window: nothing to draw, the default only
                // validates it.
                return DefWindowProcA(window, message, wParam, lParam);
            }
            paintGhost(window, identity.mouse, identity.inverted);
            return 0;
        }
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void checkAndUpdateMouseCursor(int mouse) {
    if (!isValidIndex(mouse)) {
        return;
    }
    Sleep(1);
    captureMouseCursor(mouse, CursorCapture::IfChanged);
}

void requestCursorCapture(int mouse) {
    if (!isValidIndex(mouse)) {
        return;
    }
    askCursorCaptureWorker(mouse);
}

void showGhostCursor(int mouse) {
    if (screenOfMouse(mouse) < 0) {
        return;
    }
    if (insideHookCallback()) {
        askFromHook(mouse, GhostWish::Show);
        return;
    }
    ghostWish[mouse] = GhostWish::None;
    showNow(mouse);
}

void hideGhostCursor(int mouse) {
    if (!isValidIndex(mouse)) {
        return;
    }
    // The hook hides after every mouse event: a ghost already hidden, and not about to be shown,
    // is left alone.
    if (insideHookCallback()) {
        if (eitherShown(mouse)) {
            askFromHook(mouse, GhostWish::Hide);
        } else if (ghostWish[mouse].load() == GhostWish::Show) {
            ghostWish[mouse] = GhostWish::Hide;
        }
        return;
    }
    ghostWish[mouse] = GhostWish::None;
    hideNow(mouse);
}
