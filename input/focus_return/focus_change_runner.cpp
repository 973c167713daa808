// Foreground changes with their input attachment. Plain; any thread.
#include "input/focus_return/focus_change_runner.h"

void FocusChangeRunner::detach(const InputAttachCall* calls, int count) {
    for (int i = 0; i < count; ++i) {
        system_.attachInput(calls[i].from, calls[i].to, false);
    }
}

// Brings the window forward with its input attached where the threads answered the probe; the
// detach calls still to run go to calls (their number is returned).
int FocusChangeRunner::changeFocusWithAttachedInput(WindowHandle window, InputAttachCall calls[2]) {
    if (!system_.windowExists(window)) {
        return 0;
    }
    const uint32_t me = system_.currentThread();
    const uint32_t owner = system_.threadOf(window);
    const WindowHandle front = system_.foregroundWindow();
    const uint32_t foreground = front != nullptr ? system_.threadOf(front) : 0;
    const InputAttachProbes probes = planInputProbes(me, owner, foreground);
    const bool ownerAnswers = probes.owner && system_.threadAnswers(window);
    const bool foregroundAnswers = probes.foreground && system_.threadAnswers(front);
    const InputAttachPlan plan =
        planInputAttach(me, owner, foreground, ownerAnswers, foregroundAnswers);

    const bool ownerAttached = plan.attachOwner && system_.attachInput(me, owner, true);
    bool foregroundAttached = false;
    if (plan.setForeground) {
        foregroundAttached = plan.attachForeground && system_.attachInput(me, foreground, true);
        system_.setForegroundWindow(window);
    }
    if (plan.setFocus) {
        system_.setFocus(window);
    }
    // Undo exactly what was attached, with the ids read above.
    return detachCalls(plan, ownerAttached, foregroundAttached, calls);
}

void FocusChangeRunner::setForegroundAndFocus(WindowHandle window, bool detachNow) {
    // One change at a time, and none takes a copy's window away before its copies went.
    const int64_t askedMs = system_.nowMs();
    uint64_t change = 0;
    changes_.callerWaits(true);
    while ((change = changes_.startedInTurn(system_.nowMs(), askedMs)) == 0) {
        system_.sleepMs(TURN_POLL_MS);
    }
    changes_.callerWaits(false);
    InputAttachCall calls[2];
    const int count = changeFocusWithAttachedInput(window, calls);
    if (count == 0 || detachNow) {
        detach(calls, count);
        changes_.ended(change);
        return;
    }
    system_.startThread([this, calls0 = calls[0], calls1 = calls[1], count, change] {
        const InputAttachCall copied[2] = {calls0, calls1};
        detach(copied, count);
        changes_.ended(change);
    });
}

// The runner of the changes that must not wait: each waiting request in turn until none waits.
void FocusChangeRunner::runForegroundChanges(uint64_t runner) {
    WindowHandle next = nullptr;
    for (;;) {
        switch (changes_.takeWaiting(runner, system_.nowMs(), next)) {
            case RunnerStep::Run: {
                InputAttachCall calls[2];
                detach(calls, changeFocusWithAttachedInput(next, calls));
                break;
            }
            case RunnerStep::Hold:
                system_.sleepMs(HOLD_POLL_MS);
                break;
            case RunnerStep::Done:
                return;
        }
    }
}

void FocusChangeRunner::setForegroundAndFocusSoon(WindowHandle window, bool forCopy) {
    // Counted from the request on: a key sent before the runner starts would meet its
    // attachment.
    const uint64_t runner = changes_.request(window, system_.nowMs(), forCopy);
    if (runner != 0) {
        system_.startThread([this, runner] { runForegroundChanges(runner); });
    }
}
