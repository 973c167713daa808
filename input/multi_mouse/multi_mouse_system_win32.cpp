// The multi-mouse engine's system calls. Mouse-input thread.
#include "input/multi_mouse/multi_mouse_system_win32.h"

#include <windows.h>

#include <thread>

#include "input/ghost_pointer/ghost_pointer_shape_win32.h"
#include "input/ghost_pointer/ghost_state.h"
#include "input/input_messages.h"
#include "input/mouse_input_services.h"
#include "input/multi_mouse/mixed_movement.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "support/input_predicates.h"
#include "support/input_win32.h"

namespace {

void placeWindow(WindowHandle window, BoxI rect) {
    if (window != nullptr) {
        SetWindowPos(static_cast<HWND>(window), nullptr, rect.x, rect.y, rect.width, rect.height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

}  // namespace

void createGhostPointersFor(int32_t mouse) {
    if (!isValidIndex(mouse)) {
        return;
    }
    // The slot may still hold the pointer of a mouse that went: read this one whole.
    captureMouseCursor(mouse, CursorCapture::Always);
    // A pair the index still has (mouse 0's from start-up, or the only mouse's after it went
    // away) serves the new mouse as it is: recreating a shown window can stall the hook.
    if (IsWindow(static_cast<HWND>(ghostCursorWnds[mouse].load())) &&
        IsWindow(static_cast<HWND>(ghostCursorWndsInv[mouse].load()))) {
        return;
    }
    PostMessageA(static_cast<HWND>(rawInputMouseWnd.load()), WM_CREATE_GHOST_POINTERS,
                 static_cast<WPARAM>(mouse), 0);
}

void moveGhostWindows(int32_t mouse, BoxI rect) {
    if (!isValidIndex(mouse)) {
        return;
    }
    placeWindow(ghostCursorWnds[mouse].load(), rect);
    placeWindow(ghostCursorWndsInv[mouse].load(), rect);
}

void replayMouseInput(PointI at, uint32_t buttonFlag, int16_t mouseData) {
    const RectI desktop{fullBoundsLeft.load(), fullBoundsTop.load(), fullBoundsRight.load(),
                        fullBoundsBottom.load()};
    const PointI normalised = normaliseToVirtualDesktop(at, desktop);
    const uint32_t flags =
        MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK | MOUSEEVENTF_MOVE | buttonFlag;
    std::thread(MouseInputWorker, normalised.x, normalised.y, mouseData, flags,
                static_cast<uint32_t>(INJECTED_INPUT_MARKER))
        .detach();
}
