// The service shell: the dispatcher and the command-line modes (main thread), the service
// procedure (service thread), the control handler and StopLauncher (main thread, inside the
// dispatcher), and the end of the process for "CloseEverything" (pipe thread).
#include <windows.h>

#include <cstdlib>
#include <mutex>

#include "launcher/launcher_state.h"
#include "launcher/launcher_win32.h"
#include "launcher/service_modes.h"
#include "launcher/service_state_win32.h"
#include "support/pipe_serving_win32.h"

std::atomic<HANDLE> launcherMutex{nullptr};

namespace {

// Set while the process runs under the service manager; read by the pipe thread too.
std::atomic<SERVICE_STATUS_HANDLE> serviceStatusHandle{nullptr};

SERVICE_STATUS serviceStatus{};
std::mutex serviceStatusMutex;

// Set before the dispatcher starts; the object outlives every launcher thread.
SessionSystem* launcherSystem = nullptr;

void reportServiceState(DWORD state) {
    const SERVICE_STATUS_HANDLE handle = serviceStatusHandle.load();
    if (handle == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(serviceStatusMutex);
    serviceStatus.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    serviceStatus.dwControlsAccepted = SERVICE_ACCEPT_STOP;
    serviceStatus.dwCurrentState = state;
    SetServiceStatus(handle, &serviceStatus);
}

// Wakes the pipe thread, which waits for a client, so that it sees the cleared flag.
void StopLauncher() {
    launcherRunning.store(false);
    static const char exitNow[] = "ExitNow";
    writeToPipeAsClient(LAUNCHER_PIPE_NAME, exitNow, sizeof(exitNow));
    HANDLE mutex = launcherMutex.exchange(nullptr);
    if (mutex != nullptr) {
        CloseHandle(mutex);
    }
}

void WINAPI LauncherServiceCtrlHandler(DWORD control) {
    if (control != SERVICE_CONTROL_STOP) {
        return;
    }
    reportServiceState(SERVICE_STOP_PENDING);
    reportServiceState(SERVICE_STOPPED);
    StopLauncher();
}

void WINAPI LauncherServiceMain(DWORD, LPWSTR*) {
    const SERVICE_STATUS_HANDLE handle =
        RegisterServiceCtrlHandlerW(SERVICE_NAME, LauncherServiceCtrlHandler);
    if (handle == nullptr) {
        return;
    }
    serviceStatusHandle.store(handle);
    reportServiceState(SERVICE_RUNNING);
    RunLauncher(*launcherSystem);
    reportServiceState(SERVICE_STOPPED);
}

}  // namespace

void endLauncherProcess() {
    // Otherwise the service manager sees an unexpected end and may restart the service.
    reportServiceState(SERVICE_STOPPED);
    std::exit(0);
}

int launcherMain(const wchar_t* commandLine, SessionSystem& system) {
    launcherSystem = &system;
    std::wstring serviceName = SERVICE_NAME;
    SERVICE_TABLE_ENTRYW table[] = {{&serviceName[0], LauncherServiceMain}, {nullptr, nullptr}};
    if (StartServiceCtrlDispatcherW(table)) {
        return 0;
    }
    const ServiceMode mode =
        chooseServiceMode(commandLine != nullptr ? commandLine : L"", GetLastError());
    switch (mode) {
        case ServiceMode::ShowVersion:
            MessageBoxA(nullptr, versionBoxText().c_str(), VERSION_BOX_TITLE,
                        MB_OK | MB_ICONINFORMATION);
            break;
        case ServiceMode::RunInTestMode:
            RunLauncher(system);
            break;
        case ServiceMode::ShowNotAService:
            MessageBoxA(nullptr, NOT_A_SERVICE_TEXT, NOT_A_SERVICE_TITLE, MB_OK | MB_ICONWARNING);
            break;
        case ServiceMode::RefuseTestMode:
            break;
    }
    return exitCodeOf(mode);
}
