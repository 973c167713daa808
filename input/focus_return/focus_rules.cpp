// Decisions of the focus return. Plain functions; any thread.
#include "input/focus_return/focus_rules.h"

#include <cwchar>

// The screen test compares top-left corners only: a window whose nearest monitor starts at
// (1920,0) while the mouse's screen starts at (0,0) is NotOnMouseScreen, as is any mouse or screen
// of -1.
FocusReturnStep decideFocusReturn(const FocusReturnInput& in) {
    const bool onMouseScreen = in.monitorReadable && in.currentMouse >= 0 && in.mouseScreen >= 0 &&
                               in.monitorTopLeft == in.mouseScreenTopLeft;
    if (!onMouseScreen) {
        return FocusReturnStep::NotOnMouseScreen;
    }
    const bool touchedOwnScreen =
        in.dontReturnOnPenUpSameScreen && in.mouseScreen == in.lastPenScreen;
    // A foreground change event returns focus even after a touch on the mouse's own screen.
    // Example: pen moved last, setting on, mouseScreen 1 and lastPenScreen 1, no event: the
    // touched window is remembered.
    if ((in.lastMoveWasPen && !touchedOwnScreen) || in.foregroundChangeEventOccurred) {
        return FocusReturnStep::ReturnFocus;
    }
    return FocusReturnStep::RememberTouchedWindow;
}

bool shellKeepsFocus(const std::wstring& foregroundClassName) {
    static const wchar_t* const SHELL_PREFIXES[] = {L"OpenShell.", L"ClassicShell.",
                                                    L"Windows.UI.Core.", L"Shell_Flyout"};
    for (const wchar_t* prefix : SHELL_PREFIXES) {
        // Case-sensitive; a shorter or empty name compares unequal, so it keeps nothing.
        if (foregroundClassName.compare(0, std::wcslen(prefix), prefix) == 0) {
            return true;
        }
    }
    return false;
}

bool allowFocusOnMouseChange(const MouseChangeFocusInput& in) {
    if (!in.targetExists) {
        return false;
    }
    // Runs only with both corners known: an unreadable monitor or a mouse off every screen passes.
    if (in.monitorReadable && in.mouseOnScreen && in.monitorTopLeft != in.mouseScreenTopLeft) {
        return false;  // the window is not on the new mouse's screen
    }
    if (in.dontReturnOnMouseMoveSameScreen) {
        return in.bothMiceValid && in.previousWindowOnOtherMonitor;
    }
    return true;
}

// 0 is an unknown thread. Example: me 5, owner 7, foreground 7: only the owner is probed, since
// the thread in front answered as the owner already.
InputAttachProbes planInputProbes(uint32_t me, uint32_t owner, uint32_t foreground) {
    InputAttachProbes probes;
    probes.owner = owner != 0 && owner != me;
    probes.foreground = foreground != 0 && foreground != me && foreground != owner;
    return probes;
}

InputAttachPlan planInputAttach(uint32_t me, uint32_t owner, uint32_t foreground, bool ownerAnswers,
                                bool foregroundAnswers) {
    InputAttachPlan plan;
    plan.me = me;
    plan.owner = owner;
    plan.foreground = foreground;
    const bool foregroundHealthy = foreground == owner ? ownerAnswers : foregroundAnswers;
    plan.attachOwner = owner != 0 && owner != me && ownerAnswers;
    // True even with the front thread unknown (0); only attachForeground needs a known id.
    plan.setForeground = foreground != me;
    // Attached to the thread in front, ours may move the foreground; a hung one would hold us.
    plan.attachForeground =
        plan.setForeground && foreground != 0 && owner != me && foregroundHealthy;
    // SetFocus on another thread's window fails without its input shared; a hung thread's
    // window gets the focus from its own activation once it takes messages again.
    plan.setFocus = owner == me || plan.attachOwner;
    return plan;
}

int detachCalls(const InputAttachPlan& plan, bool ownerAttached, bool foregroundAttached,
                InputAttachCall out[2]) {
    int n = 0;
    // Reverse of the attach order in setForegroundAndFocus: the foreground thread is detached
    // first, then the window's; out holds up to two calls.
    if (foregroundAttached) {
        out[n++] = {plan.me, plan.foreground};
    }
    if (ownerAttached) {
        out[n++] = {plan.me, plan.owner};
    }
    return n;
}

KeyboardListenerChange keyboardListenerChange(bool ownWindowInFront, bool keyboardAssignmentRuns,
                                              bool viewAssignmentsOpen, bool listenerOn,
                                              bool multiKeyboard) {
    // Only this program's own window in front, with no assignment running or open, removes the
    // listener; otherwise it is registered only with several keyboards and never removed.
    if (ownWindowInFront && !keyboardAssignmentRuns && !viewAssignmentsOpen) {
        return listenerOn ? KeyboardListenerChange::Remove : KeyboardListenerChange::None;
    }
    if (multiKeyboard && !listenerOn) {
        return KeyboardListenerChange::Register;
    }
    return KeyboardListenerChange::None;
}

bool focusReturnLockHeld(bool set, int64_t takenMs, int64_t nowMs) {
    // Inclusive: taken at 5000, held at 6000, free at 6001.
    return set && nowMs - takenMs <= FOCUS_RETURN_HANG_LIMIT_MS;
}
