// The touch-delay mode's decision and its delayed click.
#include "input/touch/touch_delay.h"

#include "support/input_predicates.h"
#include "support/windows_values.h"

TouchDelayDecision decideTouchDelay(bool runescapeMode, uint64_t extraInfo, uintptr_t message,
                                    bool clickPending) {
    TouchDelayDecision d;
    // Events carrying the delayed-click marker pass untouched, so the program's own click is never
    // delayed a second time.
    if (!runescapeMode || extraInfo == DELAYED_CLICK_MARKER) {
        return d;
    }
    if (message == HOOK_LBUTTONDOWN) {
        // While a click is pending, a further press is still swallowed but starts no second click.
        d.startDelayedClick = !clickPending;
        d.swallow = true;
    } else if (message == HOOK_LBUTTONUP) {
        d.swallow = true;
    }
    return d;
}

// The pending flag spans the wait, press and release. Any press during the wait is swallowed
// without a new click, and a negative delay waits 0 ms.
void runDelayedClick(int32_t x, int32_t y, int32_t delayMs, DelayedClickSystem& system) {
    system.setClickPending(true);
    system.sleepMs(delayMs > 0 ? delayMs : 0);
    system.sendLeftButton(true, x, y);
    system.sleepMs(1);
    system.sendLeftButton(false, x, y);
    system.setClickPending(false);
}
