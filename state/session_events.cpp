// What a change of the Windows session asks of the program; see session_events.h. Main thread.
#include "state/session_events.h"

SessionChangeActions decideSessionChange(uint32_t event, uint32_t eventSession, uint32_t ownSession,
                                         int64_t nowMs, int64_t lastResetAttemptMs) {
    SessionChangeActions actions;
    // An event of another session returns every action false.
    if (eventSession != ownSession) {
        return actions;
    }
    switch (event) {
        case SESSION_LOGOFF:
        case SESSION_LOCK:
        case SESSION_CONSOLE_DISCONNECT:
        case SESSION_REMOTE_DISCONNECT:
            actions.saveSettings = true;
            break;
        case SESSION_LOGON:
            // Logon leaves held keys and hooks as they are; only the folder lookup and the
            // kept-back writes follow.
            actions.sessionUserBack = true;
            break;
        case SESSION_UNLOCK:
        case SESSION_CONSOLE_CONNECT:
        case SESSION_REMOTE_CONNECT:
            actions.sessionUserBack = true;
            actions.forgetHeldKeys = true;
            // The comparison is strict: with SESSION_RESET_SETTLE_MS at 2000, an unlock 2500 ms
            // after the last attempt rebuilds, while one at 1500 or exactly 2000 ms does not.
            actions.resetHooksAndListeners = nowMs - lastResetAttemptMs > SESSION_RESET_SETTLE_MS;
            break;
        default:
            break;
    }
    return actions;
}
