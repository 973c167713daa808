// The launcher pipe's Win32 pieces that its thread uses: the pipe with its access list.
// Pipe thread.
#pragma once

#include <windows.h>

// Interactive users, and the local system account the service itself runs as.
extern const wchar_t* const LAUNCHER_PIPE_ACCESS;

// The one instance of the launcher pipe, made for overlapped use (support/pipe_serving_win32.h);
// INVALID_HANDLE_VALUE on failure.
HANDLE createLauncherPipe();
