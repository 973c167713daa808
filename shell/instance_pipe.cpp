// The instance pipe's server loop and command rules; see instance_pipe.h. Instance-pipe thread.
#include "shell/instance_pipe.h"

#include <cstring>

#include "shell/startup_gate.h"
#include "state/globals.h"

// Logged once, when another process holds the pipe name and the listener gives up.
const char* const INSTANCE_PIPE_TAKEN_WARNING =
    "Instance pipe name is held by another process. Not listening.";

namespace {

// length must exceed the text so the NUL byte lies inside the bytes read: "ExitNow" plus NUL is 8
// bytes, 8 > 7 and bytes[7] is NUL, so it matches; "ExitNow" alone (7 bytes) or "ExitNowX" is
// rejected.
bool isCommand(const char* bytes, size_t length, const char* text) {
    const size_t textLength = std::strlen(text);
    return length > textLength && std::memcmp(bytes, text, textLength) == 0 &&
           bytes[textLength] == '\0';
}

void actOn(InstancePipeCommand command, PipeCommandHandler& handler) {
    switch (command) {
        case InstancePipeCommand::ShowConfig:
            // Before the first-run choice there is no configuration to show.
            if (foundDefaultInstallationType) {
                handler.showConfig();
            }
            break;
        case InstancePipeCommand::ExitNow:
            // The flag also ends runPipeListener's loop, which tests it again after this client is
            // disconnected.
            exitOnNextEvent = true;
            handler.wakeMainThread();
            break;
        case InstancePipeCommand::Unknown:
            break;
    }
}

// One connected client: check who it is, read its one command and act on it.
void serveClient(InstancePipeSystem& system, PipeCommandHandler& handler, uint32_t ownSession) {
    uint32_t clientSession = 0;
    const bool known = system.clientSessionId(clientSession);
    // A rejected client gets no read at all; the caller then disconnects it.
    if (!clientMayCommand(known, clientSession, ownSession)) {
        return;
    }
    std::string bytes;
    // A failed or timed-out read drops the client without a command.
    if (system.readOnce(bytes)) {
        actOn(parsePipeCommand(bytes.data(), bytes.size()), handler);
    }
}

}  // namespace

InstancePipeCommand parsePipeCommand(const char* bytes, size_t length) {
    // A null buffer is Unknown whatever the length.
    if (bytes == nullptr) {
        return InstancePipeCommand::Unknown;
    }
    if (isCommand(bytes, length, "ShowConfig")) {
        return InstancePipeCommand::ShowConfig;
    }
    if (isCommand(bytes, length, "ExitNow")) {
        return InstancePipeCommand::ExitNow;
    }
    return InstancePipeCommand::Unknown;
}

bool clientMayCommand(bool clientSessionKnown, uint32_t clientSession, uint32_t ownSession) {
    return clientSessionKnown && clientSession == ownSession;
}

std::wstring instancePipeName(uint32_t session) {
    return std::wstring(INSTANCE_PIPE_PREFIX) + std::to_wstring(session);
}

void runPipeListener(InstancePipeSystem& system, PipeCommandHandler& handler) {
    uint32_t session = 0;
    // Without its own session id no pipe is made, since the name and the client check both rest on
    // it.
    if (!system.ownSessionId(session)) {
        return;
    }
    switch (system.createPipe(instancePipeName(session))) {
        case PipeCreateResult::Created:
            break;
        case PipeCreateResult::NameTaken:
            system.logWarning(INSTANCE_PIPE_TAKEN_WARNING);
            return;
        case PipeCreateResult::Failed:
            return;
    }
    // The flag is tested before each wait, so after an ExitNow the loop ends once that client is
    // disconnected.
    while (!exitOnNextEvent) {
        const PipeConnectResult connection = system.waitForClient();
        if (connection == PipeConnectResult::Failed) {
            break;
        }
        serveClient(system, handler, session);
        // The pipe holds one instance, so it must be disconnected before the next client can
        // connect.
        system.disconnectClient();
    }
    system.closePipe();
}
