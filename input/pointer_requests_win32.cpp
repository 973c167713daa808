// Requests for the real pointer. Any thread.
#include <windows.h>

#include "engine/corvane.h"
#include "engine/globals.h"
#include "engine/thread_messages.h"
#include "input/pointer_requests.h"

void moveMouse(int x, int y) {
    PostThreadMessageA(Corvane::Instance()->mainThreadId, WM_MAIN_THREAD_REQUEST,
                       static_cast<WPARAM>(static_cast<intptr_t>(x)), static_cast<LPARAM>(y));
}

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
