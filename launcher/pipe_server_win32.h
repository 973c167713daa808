// The launcher pipe's Win32 pieces that its thread uses: the pipe with its access list, and
// the wait for a client. Pipe thread.
#pragma once

#include <windows.h>

// Interactive users, and the local system account the service itself runs as.
extern const wchar_t* const LAUNCHER_PIPE_ACCESS;

// The one instance of the launcher pipe; INVALID_HANDLE_VALUE on failure.
HANDLE createLauncherPipe();

// Waits for a client. A client that connected before the wait is a connection too.
bool waitForClient(HANDLE pipe);
