// The few session, token and process operations the launcher's decisions need. The service
// uses the Win32 implementation; tests script sessions and sleep for no time at all.
// Called from the poll loop, the session threads and the pipe thread at once.
#pragma once

#include <cstdint>
#include <string>

class SessionSystem {
  public:
    virtual ~SessionSystem() = default;
    // The session attached to the physical console, NO_SESSION when there is none.
    virtual uint32_t activeConsoleSession() = 0;
    // True when the session is a user session in the active connect state.
    virtual bool isSessionActive(uint32_t session) = 0;
    // The string SID of the user logged on in the session; empty when it cannot be read.
    virtual std::wstring sessionUserSid(uint32_t session) = 0;
    // True when a process with this executable file name (any case) runs in the session.
    virtual bool isProcessRunningInSession(uint32_t session, const std::wstring& exeName) = 0;
    // Starts the main program in the session with the service's own token; true when created.
    virtual bool launchProgramInSession(uint32_t session, const std::wstring& sid,
                                        bool showConfig) = 0;
    // Ends every process of any session with this executable file name, exit code 0;
    // true when at least one process had that name.
    virtual bool terminateProcessesByName(const std::wstring& exeName) = 0;
    virtual void sleepMs(uint32_t milliseconds) = 0;
};
