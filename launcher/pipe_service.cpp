// What the launcher pipe does with one message from one client. Pipe thread.
#include "launcher/pipe_service.h"

#include <string>

#include "launcher/launch_command.h"
#include "launcher/launcher_state.h"
#include "launcher/pipe_command.h"

namespace {

// The SID is looked up before the delay. The launch passes showConfig true, which puts /showconfig
// on the command line.
void openSession(uint32_t session, SessionSystem& system, std::ostream& errors) {
    const std::wstring sid = system.sessionUserSid(session);
    // A copy started without a SID would ask the launcher to start it again.
    if (sid.empty()) {
        errors << "Refused command \"opensession_" << session << "\": no user SID for the session"
               << std::endl;
        return;
    }
    system.sleepMs(OPEN_SESSION_DELAY_MS);
    system.launchProgramInSession(session, sid, true);
}

}  // namespace

// Parses, silently drops an unknown command with nothing logged, checks the client, then acts. For
// every path except the ones below, the caller serves the next client.
PipeAction servePipeMessage(const char* bytes, size_t count, PipeClient& client,
                            uint32_t ownProcessId, SessionSystem& system, std::ostream& errors) {
    const PipeCommand command = parsePipeCommand(bytes, count);
    if (command.kind == PipeCommandKind::Unknown) {
        return PipeAction::NextClient;
    }
    const std::string refusal = refusalReason(command, client, ownProcessId);
    if (!refusal.empty()) {
        errors << "Refused command \"" << describeCommand(command) << "\": " << refusal
               << std::endl;
        return PipeAction::NextClient;
    }
    switch (command.kind) {
        case PipeCommandKind::OpenSession:
            openSession(command.session, system, errors);
            return PipeAction::NextClient;
        case PipeCommandKind::ExitNow:
            // Only clears the flag: other threads stop at their next check, and the caller closes
            // the pipe.
            launcherRunning.store(false);
            return PipeAction::EndPipe;
        case PipeCommandKind::CloseEverything:
            // The programs are ended before the flag is cleared, and the caller then ends the
            // launcher's process.
            system.terminateProcessesByName(PROGRAM_FILE_NAME);
            launcherRunning.store(false);
            return PipeAction::EndEverything;
        case PipeCommandKind::Unknown:
            break;
    }
    return PipeAction::NextClient;
}
