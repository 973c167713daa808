// Whether a key sent now goes to a window: decided from what the system records about the window
// in front and the keyboard focus. Plain; any thread.
#pragma once

#include <vector>

#include "support/handles.h"

// Where the window in front and the keyboard focus are, as the system records them. Read without
// waiting for any thread.
struct FocusFacts {
    WindowHandle front = nullptr;
    // The windows that own the window in front, nearest first: an open dialog's owner, its owner.
    std::vector<WindowHandle> frontOwners;
    // The window with the keyboard focus in the thread in front; null when none has it.
    WindowHandle focus = nullptr;
    // The focus window's parents, nearest first, up to its top-level window.
    std::vector<WindowHandle> focusParents;
    // A foreground change asked for has not yet undone its input attachment: under Wine a key
    // sent into attached threads' shared input is lost when they part.
    bool changeRunning = false;
};

// The window, or a dialog it owns, is in front (activating a window whose dialog is open
// activates the dialog); the keyboard focus is in the window in front or one of its descendants,
// whatever thread or process owns it (a framed application's content, a child window of another
// thread); and no change runs. Being in front is not enough: activation across threads completes
// only once the window's thread has taken it.
bool windowReadyForKeys(WindowHandle window, const FocusFacts& facts);
// The top-level window of the keyboard focus, where a key typed now goes; the window in front
// while no window has the focus. The front may already have moved while its thread has not yet
// taken the focus.
WindowHandle focusTopLevel(const FocusFacts& facts);
