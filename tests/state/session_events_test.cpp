// Which changes of the Windows session save the settings, rebuild hooks and listeners, forget
// the keys seen going down, and tell that the session's user is back.
#include "state/session_events.h"

#include <gtest/gtest.h>

namespace {

// The session this process runs in. The decision must ignore events from any other session.
constexpr uint32_t OWN_SESSION = 2;
constexpr int64_t NOW = 1'000'000;
// A minute before NOW, far past the settle time, so a rebuild is not held back.
constexpr int64_t LONG_AGO = NOW - 60'000;

// Each case sets only what differs from these defaults, where every action is off.
struct SessionCase {
    const char* name;
    uint32_t event;
    uint32_t session = OWN_SESSION;
    int64_t lastReset = LONG_AGO;
    bool save = false;
    bool reset = false;
    bool forgetKeys = false;
    bool userBack = false;
};

// Leaving the session only saves. Coming back rebuilds hooks and listeners, forgets held keys and
// reports the user back. A rebuild within SESSION_RESET_SETTLE_MS of the last one is skipped,
// though keys are still forgotten. A logon only reports the user back.
TEST(SessionChange, SavesWhenTheUserLeavesAndRebuildsWhenTheUserComesBack) {
    // Worked case: a rebuild 500 ms ago is inside the settle time, while one
    // SESSION_RESET_SETTLE_MS + 1 ms ago is past it. Remote control and events from sessions 1 and
    // 3 change nothing.
    const SessionCase cases[] = {
        {.name = "logoff", .event = SESSION_LOGOFF, .save = true},
        {.name = "lock", .event = SESSION_LOCK, .save = true},
        {.name = "switched to another user", .event = SESSION_CONSOLE_DISCONNECT, .save = true},
        {.name = "remote connection left", .event = SESSION_REMOTE_DISCONNECT, .save = true},
        {.name = "unlock",
         .event = SESSION_UNLOCK,
         .reset = true,
         .forgetKeys = true,
         .userBack = true},
        {.name = "switched back",
         .event = SESSION_CONSOLE_CONNECT,
         .reset = true,
         .forgetKeys = true,
         .userBack = true},
        {.name = "remote connection back",
         .event = SESSION_REMOTE_CONNECT,
         .reset = true,
         .forgetKeys = true,
         .userBack = true},
        {.name = "unlock right after a rebuild",
         .event = SESSION_UNLOCK,
         .lastReset = NOW - 500,
         .forgetKeys = true,
         .userBack = true},
        {.name = "unlock just past the settle time",
         .event = SESSION_UNLOCK,
         .lastReset = NOW - SESSION_RESET_SETTLE_MS - 1,
         .reset = true,
         .forgetKeys = true,
         .userBack = true},
        {.name = "logon", .event = SESSION_LOGON, .userBack = true},
        {.name = "remote control", .event = 0x9},
        {.name = "another session's logoff", .event = SESSION_LOGOFF, .session = 3},
        {.name = "another session's unlock", .event = SESSION_UNLOCK, .session = 1},
    };
    for (const SessionCase& c : cases) {
        // The current time and the last rebuild time are passed in, so the decision reads no
        // clock.
        const SessionChangeActions actions =
            decideSessionChange(c.event, c.session, OWN_SESSION, NOW, c.lastReset);
        EXPECT_EQ(actions.saveSettings, c.save) << c.name;
        EXPECT_EQ(actions.resetHooksAndListeners, c.reset) << c.name;
        EXPECT_EQ(actions.forgetHeldKeys, c.forgetKeys) << c.name;
        EXPECT_EQ(actions.sessionUserBack, c.userBack) << c.name;
    }
}

}  // namespace
