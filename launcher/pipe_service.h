// What the launcher pipe does with one message from one client. Pipe thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "launcher/client_check.h"
#include "launcher/session_system.h"

constexpr uint32_t OPEN_SESSION_DELAY_MS = 1000;
constexpr uint32_t PAUSE_BETWEEN_CLIENTS_MS = 500;

enum class PipeAction {
    NextClient,    // disconnect, pause, wait for the next client
    EndPipe,       // "ExitNow": close the pipe and end the pipe thread
    EndEverything  // "CloseEverything": the programs are ended; end the launcher's process
};

// Carries out the command in the bytes read, if the client may give it. Refusals are logged
// to `errors` with their reason; launcherRunning is cleared for "ExitNow" and
// "CloseEverything".
PipeAction servePipeMessage(const char* bytes, size_t count, PipeClient& client,
                            uint32_t ownProcessId, SessionSystem& system, std::ostream& errors);
