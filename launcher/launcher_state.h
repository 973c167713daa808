// Run state of the launcher service shared by all its threads: the poll loop on the service
// thread (or the main thread in test mode), the session threads and the pipe thread.
#pragma once

#include <atomic>
#include <cstdint>

// The launcher keeps working while this is true; cleared by the stop request and the pipe
// commands "ExitNow" and "CloseEverything".
extern std::atomic<bool> launcherRunning;

// Shown without its first character after "Corvane Launcher - Version 1.".
extern const char* const launcherVersion;

// A session id that names no session (no console session, or none launched yet).
constexpr uint32_t NO_SESSION = 0xFFFFFFFF;
