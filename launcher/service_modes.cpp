// Choice of the launcher's command-line mode outside the service manager. Main thread.
#include "launcher/service_modes.h"

#include "launcher/launcher_state.h"

// The registry-style name the dispatcher table and RegisterServiceCtrlHandlerW both use; the
// service manager matches the running service by this string.
const wchar_t* const SERVICE_NAME = L"CVN_LauncherService";

const char* const VERSION_BOX_TITLE = "Corvane Launcher";
const char* const NOT_A_SERVICE_TEXT =
    "This executable is designed to run as a service. If you are having difficulty, please "
    "reinstall Corvane or contact support.";
const char* const NOT_A_SERVICE_TITLE = "Corvane Launcher - Error";

ServiceMode chooseServiceMode(std::wstring_view commandLine, uint32_t dispatcherError) {
    // Checked before "testmode", so a command line that holds both shows only the version box.
    if (commandLine.find(L"version") != std::wstring_view::npos) {
        return ServiceMode::ShowVersion;
    }
    if (commandLine.find(L"testmode") != std::wstring_view::npos) {
        // ERROR_NOT_UNDER_SERVICE_MANAGER is the dispatcher's answer when the process was not
        // started by the service manager; any other failure refuses test mode silently.
        return dispatcherError == ERROR_NOT_UNDER_SERVICE_MANAGER ? ServiceMode::RunInTestMode
                                                                  : ServiceMode::RefuseTestMode;
    }
    // An empty command line also ends here.
    return ServiceMode::ShowNotAService;
}

int exitCodeOf(ServiceMode mode) {
    // For RunInTestMode the 0 is returned only after RunLauncher has returned.
    return mode == ServiceMode::ShowVersion || mode == ServiceMode::RunInTestMode ? 0 : 1;
}

std::string versionBoxText() {
    return std::string("Corvane Launcher - Version 1.") + (launcherVersion + 1);
}
