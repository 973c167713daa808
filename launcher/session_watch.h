// The launcher's decisions about sessions: the console-session poll (service thread, or the
// main thread in test mode) and the attempts of one session thread (that session's thread).
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>

#include "launcher/session_system.h"

constexpr uint32_t CONSOLE_POLL_MS = 5000;
constexpr uint32_t SESSION_START_DELAY_MS = 2000;
constexpr uint32_t ATTEMPT_PAUSE_MS = 5000;
constexpr int SESSION_ATTEMPTS = 24;
constexpr int LAUNCH_WITHOUT_SHELL_EVERY = 12;

// Polls the console session every CONSOLE_POLL_MS while launcherRunning holds and asks for a
// session thread whenever the console session is active and not the one last launched into.
// A session whose thread could not be started is asked for again at the next poll.
void pollConsoleSessions(SessionSystem& system,
                         const std::function<bool(uint32_t session)>& startSessionThread);

// The session 0 of services and the missing session are never user sessions.
bool canBeUserSession(uint32_t session);

enum class SessionLaunchOutcome {
    Launched,        // the program was started at `attempt`
    AlreadyRunning,  // the program was found running at `attempt`
    Stopped,         // launcherRunning was cleared before `attempt`
    GaveUp           // all attempts passed
};

struct SessionLaunchResult {
    SessionLaunchOutcome outcome;
    int attempt;
};

// The body of a session thread: after a short delay, up to SESSION_ATTEMPTS attempts to start
// the program in the session, when the user's shell runs there or at every twelfth attempt.
// The program is started only with the user's SID (read again while it is missing).
SessionLaunchResult runSessionAttempts(SessionSystem& system, uint32_t session,
                                       std::ostream& errors);
