// The launcher's session, token and process operations on Windows. Any launcher thread.
#pragma once

#include <cstdint>
#include <string>

#include "launcher/session_system.h"

class Win32SessionSystem : public SessionSystem {
  public:
    uint32_t activeConsoleSession() override;
    bool isSessionActive(uint32_t session) override;
    std::wstring sessionUserSid(uint32_t session) override;
    bool isProcessRunningInSession(uint32_t session, const std::wstring& exeName) override;
    bool launchProgramInSession(uint32_t session, const std::wstring& sid,
                                bool showConfig) override;
    bool terminateProcessesByName(const std::wstring& exeName) override;
    void sleepMs(uint32_t milliseconds) override;
};

// The folder of the launcher's own executable without a trailing separator; empty on failure.
std::wstring GetServiceDirectory();
