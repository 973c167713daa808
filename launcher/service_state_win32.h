// The service's handles shared between the service thread, the control handler on the main
// thread and the pipe thread.
#pragma once

#include <windows.h>

#include <atomic>

// The single-instance mutex created by RunLauncher, closed by StopLauncher.
extern std::atomic<HANDLE> launcherMutex;

// Set while the process runs under the service manager.
extern std::atomic<SERVICE_STATUS_HANDLE> serviceStatusHandle;
