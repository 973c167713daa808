// Requests for the real pointer. Any thread.
#include <windows.h>

#include "input/pointer_requests.h"
#include "state/globals.h"
#include "state/main_thread_requests_win32.h"

// Only posts the coordinates to the main thread.
void moveMouse(int x, int y) {
    postMainThreadRequest(x, y);
}

// Any clip edge off the whole desktop's bounds counts as bounded; a failed GetClipCursor counts as
// not bounded.
bool isMouseBounded() {
    if (enableWhenMouseBounded.load()) {
        return false;
    }
    RECT clip{};
    if (!GetClipCursor(&clip)) {
        return false;
    }
    return clip.left != fullBoundsLeft.load() || clip.top != fullBoundsTop.load() ||
           clip.right != fullBoundsRight.load() || clip.bottom != fullBoundsBottom.load();
}
