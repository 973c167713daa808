// The delayed click of the touch-delay mode, on its own detached thread.
#include <windows.h>

#include <string>

#include "input/touch/touch_delay.h"
#include "input/touch/touch_delay_win32.h"
#include "state/globals.h"
#include "support/input_predicates.h"

namespace {

class SystemDelayedClick : public DelayedClickSystem {
  public:
    // A negative ms would wrap when cast to DWORD, but runDelayedClick only passes values of 0 or
    // more.
    void sleepMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }
    void sendLeftButton(bool down, int32_t x, int32_t y) override {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dx = x;
        input.mi.dy = y;
        // Without MOUSEEVENTF_MOVE the system does not move the pointer to dx and dy. The press
        // and release act at the pointer's current position.
        input.mi.dwFlags =
            MOUSEEVENTF_ABSOLUTE | (down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
        // decideTouchDelay recognises this marker, so the hook lets these events through instead
        // of delaying them again.
        input.mi.dwExtraInfo = static_cast<ULONG_PTR>(DELAYED_CLICK_MARKER);
        SendInput(1, &input, sizeof(INPUT));
    }
    // runescapeLock carries the pending state that the hook passes to decideTouchDelay as
    // clickPending.
    void setClickPending(bool pending) override { runescapeLock = pending; }
};

}  // namespace

// The text argument is ignored, and the click runs synchronously on the calling thread.
void waitThenClick(int x, int y, std::string /*text*/, int delayMs) {
    SystemDelayedClick system;
    runDelayedClick(x, y, delayMs, system);
}
