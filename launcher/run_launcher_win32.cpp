// RunLauncher: one launcher per machine, the pipe thread, and a session thread for each newly
// active console session. Service thread (main thread in test mode); session threads.
#include <windows.h>

#include <functional>
#include <iostream>
#include <system_error>
#include <thread>

#include "launcher/launcher_win32.h"
#include "launcher/service_state_win32.h"
#include "launcher/session_watch.h"

namespace {

const wchar_t* const LAUNCHER_MUTEX_NAME = L"Global\\com_larkspur_corvanelauncher";

bool startDetached(std::function<void()> body) {
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void SessionLaunchThread(SessionSystem& system, uint32_t session) {
    runSessionAttempts(system, session, std::cerr);
}

}  // namespace

void RunLauncher(SessionSystem& system) {
    SetLastError(ERROR_SUCCESS);
    HANDLE mutex = CreateMutexW(nullptr, TRUE, LAUNCHER_MUTEX_NAME);
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_ACCESS_DENIED) {
        if (mutex != nullptr) {
            CloseHandle(mutex);
        }
        return;  // another launcher runs
    }
    launcherMutex.store(mutex);
    if (!startDetached([&system] { LauncherPipeServerThread(system); })) {
        std::cerr << "Error starting the pipe thread; going on without the pipe" << std::endl;
    }
    pollConsoleSessions(system, [&system](uint32_t session) {
        return startDetached([&system, session] { SessionLaunchThread(system, session); });
    });
}
