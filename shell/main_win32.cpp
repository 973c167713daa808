// Entry point of the main program. Main thread.
#include <windows.h>

#include "shell/init_win32.h"
#include "shell/main_loop_win32.h"
#include "shell/running_instance_win32.h"
#include "shell/startup_services_win32.h"
#include "shell/startup_system_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int showCommand) {
    // The start-up gate may already log and reach the services.
    installProgramServices();
    Win32StartupSystem system;
    const GateResult gate = runStartupGate(arguments != nullptr ? arguments : "", system);
    if (!gate.becomeInstance) {
        return gate.exitCode;
    }
    prepareRunningInstance(gate, instance, showCommand);
    initialiseProgram();
    runProgramUntilExit();
}
