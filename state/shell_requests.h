// What the layers below the engine shell ask of it: pausing and resuming, writing the settings
// file, ending the program and serving a change of the Windows session. The shell installs its
// own at start-up (shell/startup_services_win32.cpp), so the lower layers never
// include it. Each request runs on the caller's thread, as a direct call would.
#pragma once

#include <cstdint>

class ShellRequests {
  public:
    virtual ~ShellRequests() = default;
    virtual void setPaused(bool paused) = 0;
    // Rewrites CONFIG.ini whole from the settings in memory.
    virtual void saveSettings() = 0;
    // Shuts down in order (or waits for a shutdown under way) and ends the process.
    [[noreturn]] virtual void shutDownAndExit(int exitCode) = 0;
    // A WM_WTSSESSION_CHANGE the tray window was told about: the event and its session.
    virtual void serveSessionChange(uint32_t event, uint32_t session) = 0;
};

ShellRequests& shellRequests();
void installShellRequests(ShellRequests& requests);
