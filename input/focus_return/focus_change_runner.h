// Bringing a window to the front with keyboard focus: the input attachment for the change, probed
// first, and undone from the ids captured; the changes that must not wait run one at a time on a
// runner thread (ForegroundChanges). Plain: over the system a FocusChangeSystem gives. Any thread.
#pragma once

#include <cstdint>

#include "input/focus_return/focus_change_system.h"
#include "input/focus_return/focus_rules.h"
#include "input/focus_return/foreground_changes.h"

class FocusChangeRunner {
  public:
    explicit FocusChangeRunner(FocusChangeSystem& system) : system_(system) {}

    // Brings the window to the front with keyboard focus on the calling thread, once the
    // runner's change ended and no copy waits for its window or keeps it in front
    // (FOCUS_RETURN_HANG_LIMIT_MS at most): waits for that and for the threads whose windows lose
    // and gain the focus. With detachNow the input is detached before it returns, else a thread of
    // its own detaches it.
    void setForegroundAndFocus(WindowHandle window, bool detachNow);
    // The same on the runner thread, detached at once. Never waits. forCopy: a redirected key's
    // copy waits for the window (ForegroundChanges).
    void setForegroundAndFocusSoon(WindowHandle window, bool forCopy = false);
    // The copies a change was asked for are out, or dropped.
    void copiesSent() { changes_.copiesSent(); }
    // A change asked for may still have input attached.
    bool running() { return changes_.anyRunning(system_.nowMs()); }
    // A change other than a copy's waits for the copies to be out.
    bool otherChangeWaits() { return changes_.otherChangeWaits(system_.nowMs()); }

  private:
    // How often a runner holding a copy's window looks whether its copies are out.
    static constexpr int32_t HOLD_POLL_MS = 2;
    // How often a change its caller runs looks whether it is its turn.
    static constexpr int32_t TURN_POLL_MS = 2;

    int changeFocusWithAttachedInput(WindowHandle window, InputAttachCall calls[2]);
    void detach(const InputAttachCall* calls, int count);
    void runForegroundChanges(uint64_t runner);

    FocusChangeSystem& system_;
    ForegroundChanges changes_;
};
