// Decisions of the focus return: whether focus goes back after a touch or on a
// change of mouse, which shell windows keep the focus, how thread input is attached for the
// change and undone afterwards, and what the foreground check does. Plain functions; they run
// on the mouse-input thread, the main thread and short tasks.
#pragma once

#include <cstdint>
#include <string>

#include "support/geometry.h"

// What changeForegroundWindow does once it holds its lock.
enum class FocusReturnStep {
    NotOnMouseScreen,       // the window is not on the current mouse's screen: nothing
    RememberTouchedWindow,  // no return: the window now in front becomes the mouse's window
    ReturnFocus,            // give focus back (unless a shell window is in front)
};

struct FocusReturnInput {
    bool monitorReadable = false;  // the window's monitor rectangle could be read
    PointI monitorTopLeft;
    int32_t currentMouse = -1;
    int32_t mouseScreen = -1;   // onScreen[currentMouse]
    PointI mouseScreenTopLeft;  // left and top of screens[mouseScreen]
    bool lastMoveWasPen = false;
    bool dontReturnOnPenUpSameScreen = false;
    int32_t lastPenScreen = -1;
    bool foregroundChangeEventOccurred = false;
};

FocusReturnStep decideFocusReturn(const FocusReturnInput& in);

// How long a focus return that hangs on a hung application (activation waits for the threads
// whose windows lose and gain the focus) holds every other focus return back.
inline constexpr int64_t FOCUS_RETURN_HANG_LIMIT_MS = 1000;
// changeForegroundLock counts as held while set and taken at most FOCUS_RETURN_HANG_LIMIT_MS ago
// (ms of getTimeMillis, which follows the steady clock).
bool focusReturnLockHeld(bool set, int64_t takenMs, int64_t nowMs);

// Start menus, system panels and shell flyouts keep the focus: class names beginning
// "OpenShell.", "ClassicShell.", "Windows.UI.Core." or "Shell_Flyout".
bool shellKeepsFocus(const std::wstring& foregroundClassName);

// Focus on a change of mouse: whether the new current mouse's window gets focus.
struct MouseChangeFocusInput {
    bool targetExists = false;     // foregroundWindows[currentMouse] is not null
    bool monitorReadable = false;  // the target's monitor rectangle could be read
    PointI monitorTopLeft;
    bool mouseOnScreen = false;  // the current mouse is on a screen
    PointI mouseScreenTopLeft;
    bool dontReturnOnMouseMoveSameScreen = false;
    bool bothMiceValid = false;  // previous and current mouse are valid indices
    bool previousWindowOnOtherMonitor = false;
};

bool allowFocusOnMouseChange(const MouseChangeFocusInput& in);

// Thread input attached for a focus change, and undone from exactly the ids captured here. A
// thread is attached only after it answered a bounded probe: attached to a hung thread, every
// activation and focus call waits for it, and the other threads attached share its input
// meanwhile. Ours joins the window's input, not the other way round: under Wine the thread that
// leaves an input at the detach gets a new one, and the input left behind stays the one in
// front; had the window's thread left, nothing would be in front.
struct InputAttachPlan {
    uint32_t me = 0;                // the calling thread
    uint32_t owner = 0;             // the window's thread
    uint32_t foreground = 0;        // the thread of the window in front
    bool attachOwner = false;       // AttachThreadInput(me, owner)
    bool setForeground = false;     // SetForegroundWindow is needed
    bool attachForeground = false;  // AttachThreadInput(me, foreground)
    bool setFocus = false;          // SetFocus: only with the window's input shared or our own
};

// Which threads are probed before a focus change: the window's thread and the one in front,
// unless it is ours, unknown or (for the one in front) the window's thread, probed already.
struct InputAttachProbes {
    bool owner = false;
    bool foreground = false;
};

InputAttachProbes planInputProbes(uint32_t me, uint32_t owner, uint32_t foreground);

// ownerAnswers and foregroundAnswers: the probes' results (foregroundAnswers is not read when
// the window's thread is in front: ownerAnswers tells).
InputAttachPlan planInputAttach(uint32_t me, uint32_t owner, uint32_t foreground, bool ownerAnswers,
                                bool foregroundAnswers);

// One AttachThreadInput call: attach (or detach) from's input to to's.
struct InputAttachCall {
    uint32_t from = 0;
    uint32_t to = 0;
};

// The detach calls, in order, for the attachments that were actually made.
int detachCalls(const InputAttachPlan& plan, bool ownerAttached, bool foregroundAttached,
                InputAttachCall out[2]);

// What the foreground check does with the keyboard raw-input listener.
enum class KeyboardListenerChange { None, Remove, Register };

KeyboardListenerChange keyboardListenerChange(bool ownWindowInFront, bool keyboardAssignmentRuns,
                                              bool viewAssignmentsOpen, bool listenerOn,
                                              bool multiKeyboard);

// After a touch (and without force) the touched window is not remembered as the mouse's window.
inline bool shouldRememberForeground(bool lastMoveWasPen, bool force) {
    return force || !lastMoveWasPen;
}
