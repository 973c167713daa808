// Who may give which launcher-pipe command. Pipe thread.
#include "launcher/client_check.h"

// Any failure to learn the client's session or process refuses the command. Example: a client in
// session 2 sending opensession_3 gets "the client runs in session 2". Unknown gives no reason,
// because servePipeMessage drops it before asking.
std::string refusalReason(const PipeCommand& command, PipeClient& client, uint32_t ownProcessId) {
    switch (command.kind) {
        case PipeCommandKind::OpenSession: {
            uint32_t session = 0;
            if (!client.sessionId(session)) {
                return "the client's session is unknown";
            }
            if (session != command.session) {
                return "the client runs in session " + std::to_string(session);
            }
            return {};
        }
        case PipeCommandKind::ExitNow: {
            uint32_t process = 0;
            if (!client.processId(process)) {
                return "the client's process is unknown";
            }
            if (process != ownProcessId) {
                return "sent by process " + std::to_string(process) +
                       ", not by the launcher itself";
            }
            return {};
        }
        case PipeCommandKind::CloseEverything:
            if (!client.isElevatedAdministrator()) {
                return "the client is not an elevated administrator";
            }
            return {};
        case PipeCommandKind::Unknown:
            break;
    }
    return {};
}
