// What a change of the Windows session asks of the program. Corvane under the launcher service
// runs as SYSTEM and is no part of the user's logon session, so the end-of-session messages may
// never reach it and after logoff the user's token is gone: it saves when the session is locked,
// left or logged off (at most once in a few seconds, settings_save_schedule.h), and what could
// not be written while the user was away is written when they are back. The secure desktop and
// another session take the keyboard and may cost the program its hooks: it rebuilds them when the
// user comes back, and forgets the keys it saw go down, whose releases were typed elsewhere. Main
// thread.
#pragma once

#include <cstdint>

#include "support/windows_values.h"

// A rebuild that ran this recently already serves the event (coming back to a session often
// brings a connect and an unlock together).
constexpr int64_t SESSION_RESET_SETTLE_MS = 2000;

struct SessionChangeActions {
    bool saveSettings = false;
    bool resetHooksAndListeners = false;
    bool forgetHeldKeys = false;
    // The session's user is there again (logon, unlock, reconnect): their folder is looked up
    // anew, and a save or log lines that found no user are written now.
    bool sessionUserBack = false;
};

// The actions for an event of `eventSession` (the lParam) in the program's own session; events
// of another session ask nothing.
SessionChangeActions decideSessionChange(uint32_t event, uint32_t eventSession, uint32_t ownSession,
                                         int64_t nowMs, int64_t lastResetAttemptMs);
