// The instance pipe's server loop and its rules: which bytes make a command and which clients
// may give one. The pipe itself comes through InstancePipeSystem, so the loop runs on any host.
// Instance-pipe thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class InstancePipeCommand { Unknown, ShowConfig, ExitNow };

// A command is its text followed by a NUL byte at the start of the bytes read; whatever follows
// the NUL is ignored.
InstancePipeCommand parsePipeCommand(const char* bytes, size_t length);

// Only a client of this instance's own session may command it; an unknown session may not.
bool clientMayCommand(bool clientSessionKnown, uint32_t clientSession, uint32_t ownSession);

// "\\.\pipe\CorvanePipe" followed by the decimal session id.
std::wstring instancePipeName(uint32_t session);

enum class PipeCreateResult { Created, NameTaken, Failed };
// Connected also when the client has already closed its end: what it wrote can still be read.
enum class PipeConnectResult { Connected, Failed };

constexpr size_t PIPE_READ_BUFFER_BYTES = 256;

class InstancePipeSystem {
  public:
    virtual ~InstancePipeSystem() = default;
    virtual bool ownSessionId(uint32_t& session) = 0;
    // NameTaken: an instance of the name exists that this process did not make.
    virtual PipeCreateResult createPipe(const std::wstring& name) = 0;
    virtual PipeConnectResult waitForClient() = 0;
    virtual bool clientSessionId(uint32_t& session) = 0;
    // One read of at most PIPE_READ_BUFFER_BYTES; false when it failed.
    virtual bool readOnce(std::string& bytes) = 0;
    virtual void disconnectClient() = 0;
    virtual void closePipe() = 0;
    virtual void logWarning(const std::string& message) = 0;
};

class PipeCommandHandler {
  public:
    virtual ~PipeCommandHandler() = default;
    // Show the configuration window (only asked once an installation type is known).
    virtual void showConfig() = 0;
    // The main loop notices a shutdown request only when a message arrives: send it one.
    virtual void wakeMainThread() = 0;
};

extern const char* const INSTANCE_PIPE_TAKEN_WARNING;

// Serves clients one at a time until exitOnNextEvent is set or waiting for a client fails.
void runPipeListener(InstancePipeSystem& system, PipeCommandHandler& handler);
