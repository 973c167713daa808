// The launcher service's Win32 entry points and threads, over a session system that outlives
// every launcher thread.
#pragma once

#include <cstdint>

#include "launcher/session_system.h"

extern const wchar_t* const LAUNCHER_PIPE_NAME;

// The whole program behind wWinMain: the service, or a command-line mode. Main thread.
int launcherMain(const wchar_t* commandLine, SessionSystem& system);

// Holds the machine-wide mutex, starts the pipe thread and polls the console session until
// launcherRunning is cleared. Service thread, or the main thread in test mode.
void RunLauncher(SessionSystem& system);

// Serves the launcher pipe. Its own detached thread.
void LauncherPipeServerThread(SessionSystem& system);

// Ends the launcher's process with exit code 0, after telling the service manager that the
// service has stopped when it runs as a service. Pipe thread.
[[noreturn]] void endLauncherProcess();
