// The configuration window's open and close states; see config_window_lifecycle.h. Any thread.
#include "ui/config_window_lifecycle.h"

// Closed becomes Open and the caller starts the thread; Open changes nothing; Closing becomes
// ClosingReopen; ClosingReopen stays. A failed weak exchange reloads state, and the switch runs
// again.
ConfigWindowRequest ConfigWindowLifecycle::request() {
    int state = state_.load();
    for (;;) {
        switch (state) {
            case Closed:
                if (state_.compare_exchange_weak(state, Open)) {
                    return ConfigWindowRequest::StartThread;
                }
                break;
            case Open:
                return ConfigWindowRequest::ShowOpenWindow;
            case Closing:
                if (state_.compare_exchange_weak(state, ClosingReopen)) {
                    return ConfigWindowRequest::OpenAfterClose;
                }
                break;
            default:
                // ClosingReopen: the reopen is already recorded, so nothing changes.
                return ConfigWindowRequest::OpenAfterClose;
        }
    }
}

void ConfigWindowLifecycle::closing() {
    int open = Open;
    // Only Open becomes Closing; a second close from Closing or ClosingReopen keeps the state.
    state_.compare_exchange_strong(open, Closing);
}

bool ConfigWindowLifecycle::threadEnded(bool shuttingDown) {
    int state = state_.load();
    for (;;) {
        // ClosingReopen becomes Open and returns true, unless the program is shutting down; every
        // other state becomes Closed.
        const bool reopen = state == ClosingReopen && !shuttingDown;
        if (state_.compare_exchange_weak(state, reopen ? Open : Closed)) {
            return reopen;
        }
    }
}
