// The console-session poll and the attempts of one session thread.
#include "launcher/session_watch.h"

#include <string>

#include "launcher/launch_command.h"
#include "launcher/launcher_state.h"

void pollConsoleSessions(SessionSystem& system,
                         const std::function<bool(uint32_t session)>& startSessionThread) {
    // Holds only a session whose thread was started; the same console session is never asked for
    // twice in a row, but after switching from session 2 to 3 and back to 2, session 2 gets a new
    // thread.
    uint32_t lastLaunched = NO_SESSION;
    while (launcherRunning.load()) {
        const uint32_t console = system.activeConsoleSession();
        // The && order means isSessionActive is queried only for a new session and the thread is
        // asked for only when that session is active.
        if (console != NO_SESSION && console != lastLaunched && system.isSessionActive(console) &&
            startSessionThread(console)) {
            lastLaunched = console;
        }
        system.sleepMs(CONSOLE_POLL_MS);
    }
}

bool canBeUserSession(uint32_t session) {
    return session != 0 && session != NO_SESSION;
}

SessionLaunchResult runSessionAttempts(SessionSystem& system, uint32_t session,
                                       std::ostream& errors) {
    system.sleepMs(SESSION_START_DELAY_MS);
    // Read once before the attempts; when empty it is read again only at attempts that would
    // launch.
    std::wstring sid = system.sessionUserSid(session);
    for (int attempt = 1; attempt <= SESSION_ATTEMPTS; ++attempt) {
        if (!launcherRunning.load()) {
            // Stopped carries the attempt that was about to run, so 1 means nothing was tried.
            return {SessionLaunchOutcome::Stopped, attempt};
        }
        if (system.isSessionActive(session)) {
            if (system.isProcessRunningInSession(session, PROGRAM_FILE_NAME)) {
                return {SessionLaunchOutcome::AlreadyRunning, attempt};
            }
            const bool shellRuns = system.isProcessRunningInSession(session, SHELL_FILE_NAME);
            // With 24 attempts and a step of 12, the program is started without the shell only at
            // attempts 12 and 24.
            if (shellRuns || attempt % LAUNCH_WITHOUT_SHELL_EVERY == 0) {
                if (sid.empty()) {
                    sid = system.sessionUserSid(session);
                }
                // A copy started without a SID would ask the launcher to start it again.
                if (sid.empty()) {
                    errors << "No user SID for session " << session << "; not launching"
                           << std::endl;
                } else if (system.launchProgramInSession(session, sid, false)) {
                    return {SessionLaunchOutcome::Launched, attempt};
                }
            }
        }
        // Also runs after the last attempt and after an inactive session or a failed launch, so
        // giving up takes about 2000 + 24 × 5000 = 122000 ms.
        system.sleepMs(ATTEMPT_PAUSE_MS);
    }
    return {SessionLaunchOutcome::GaveUp, SESSION_ATTEMPTS};
}
