// Entry point of the main program. Main thread.
#include <windows.h>

#include "engine/corvane.h"
#include "engine/running_instance.h"
#include "engine/startup_system_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int showCommand) {
    Win32StartupSystem system;
    const GateResult gate = runStartupGate(arguments != nullptr ? arguments : "", system);
    if (!gate.becomeInstance) {
        return gate.exitCode;
    }
    prepareRunningInstance(gate, instance, showCommand);
    Corvane::Instance()->Init();
    Corvane::Instance()->Messages();  // ends the process
    return 0;
}
