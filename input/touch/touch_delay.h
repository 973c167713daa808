// The touch-delay mode: a touch's left press and release are swallowed and one left click is
// sent after the configured delay, marked so that it is not delayed again. The decision runs in
// the mouse hook (mouse-input thread); the delayed click on its own detached thread.
#pragma once

#include <cstdint>

struct TouchDelayDecision {
    bool startDelayedClick = false;  // start a delayed click for this touch-down
    bool swallow = false;            // the press or release itself is swallowed
};

// For a pen event: runescapeMode is the mode switch, clickPending a delayed click is waiting.
TouchDelayDecision decideTouchDelay(bool runescapeMode, uint64_t extraInfo, uintptr_t message,
                                    bool clickPending);

// What the delayed click needs from the system.
class DelayedClickSystem {
  public:
    virtual ~DelayedClickSystem() = default;
    virtual void sleepMs(int32_t ms) = 0;
    // One absolute left-button input (no move flag) marked as a delayed click.
    virtual void sendLeftButton(bool down, int32_t x, int32_t y) = 0;
    virtual void setClickPending(bool pending) = 0;
};

// The body of the delayed click: wait, press, 1 ms, release.
void runDelayedClick(int32_t x, int32_t y, int32_t delayMs, DelayedClickSystem& system);
