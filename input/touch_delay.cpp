// The touch-delay mode's decision and its delayed click.
#include "input/touch_delay.h"

#include "support/input_predicates.h"

namespace {

// Left press and release message codes, compared with the message the hook reports.
constexpr uintptr_t WM_LBUTTONDOWN_ = 0x0201;
constexpr uintptr_t WM_LBUTTONUP_ = 0x0202;

}  // namespace

TouchDelayDecision decideTouchDelay(bool runescapeMode, uint64_t extraInfo, uintptr_t message,
                                    bool clickPending) {
    TouchDelayDecision d;
    // With the mode off, or for an event the program itself sent with the marker, all fields stay
    // false.
    if (!runescapeMode || extraInfo == DELAYED_CLICK_MARKER) {
        return d;
    }
    if (message == WM_LBUTTONDOWN_) {
        // A press always swallows, but it starts a delayed click only when none is pending.
        d.startDelayedClick = !clickPending;
        d.swallow = true;
    } else if (message == WM_LBUTTONUP_) {
        // A release is swallowed too, because the delayed click supplies its own release.
        d.swallow = true;
    }
    return d;
}

void runDelayedClick(int32_t x, int32_t y, int32_t delayMs, DelayedClickSystem& system) {
    // Pending is set before the sleep and cleared after the release, so presses during that window
    // start no overlapping click.
    system.setClickPending(true);
    system.sleepMs(delayMs > 0 ? delayMs : 0);
    system.sendLeftButton(true, x, y);
    system.sleepMs(1);
    system.sendLeftButton(false, x, y);
    system.setClickPending(false);
}
