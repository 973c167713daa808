// Who may give which launcher-pipe command. Pipe thread.
#pragma once

#include <cstdint>
#include <string>

#include "launcher/pipe_command.h"

// What the pipe tells about the client of the current connection.
class PipeClient {
  public:
    virtual ~PipeClient() = default;
    virtual bool sessionId(uint32_t& session) = 0;
    virtual bool processId(uint32_t& process) = 0;
    // True when the client's token is a member of the administrators group, which a
    // non-elevated token of an administrator is not.
    virtual bool isElevatedAdministrator() = 0;
};

// Empty when the client may give the command, else the reason it is refused:
// "opensession_<N>" only for the client's own session, "CloseEverything" only from an
// elevated administrator, "ExitNow" only from the launcher's own process.
std::string refusalReason(const PipeCommand& command, PipeClient& client, uint32_t ownProcessId);
