// The launcher's single-instance mutex, shared between the service thread (or the main thread
// in test mode) and the control handler on the main thread.
#pragma once

#include <windows.h>

#include <atomic>

// The single-instance mutex created by RunLauncher, closed by StopLauncher.
extern std::atomic<HANDLE> launcherMutex;
