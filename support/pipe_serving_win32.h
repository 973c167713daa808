// Serving one client at a time on a named pipe made with FILE_FLAG_OVERLAPPED: the wait for a
// client, and a read bounded in time, so a client that connects and writes nothing cannot hold
// the pipe's one instance, and the connected client's session. The serving thread. And the
// program's one way to open a pipe as a client (any thread).
#pragma once

#include <windows.h>

#include <cstdint>

// How long a connected client has to write its message; every client of the program's pipes
// writes right after it connects.
constexpr DWORD PIPE_CLIENT_WRITE_TIMEOUT_MS = 1000;

// Waits for a client, by default without a time limit. ERROR_SUCCESS when one is connected
// (also when it connected before the wait began, even when it has closed its end since: what it
// wrote can still be read), ERROR_TIMEOUT when none came in time (the wait is then cancelled),
// else the system's error code.
DWORD connectPipeClient(HANDLE pipe, DWORD timeoutMs = INFINITE);

// One read of at most `size` bytes, waiting at most `timeoutMs` for the client to write.
// ERROR_SUCCESS with `read` set, ERROR_TIMEOUT when nothing came in time (the read is then
// cancelled), or the system's error code of the failed read.
DWORD readPipeWithin(HANDLE pipe, void* buffer, DWORD size, DWORD& read, DWORD timeoutMs);

// The session of the connected client's process; false when the system cannot tell it.
bool pipeClientSessionId(HANDLE pipe, uint32_t& session);

// Opens an existing pipe for reading and writing as a client, without waiting for a busy one.
// The server may learn who the client is but never act with its rights (identification only):
// a process that made a pipe of the name first must not borrow the rights of Corvane or the
// launcher, which run as SYSTEM. INVALID_HANDLE_VALUE when it cannot be opened.
HANDLE openPipeAsClient(const wchar_t* name);

// Opens the pipe as a client and writes the bytes in one write; before the write, lets the
// server's process bring a window of its own to the front when `serverMayComeForward`.
bool writeToPipeAsClient(const wchar_t* name, const void* bytes, DWORD size,
                         bool serverMayComeForward = false);
