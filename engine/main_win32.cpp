// Entry point of the main program. Main thread.
#include <windows.h>

#include "engine/corvane.h"
#include "engine/startup_system_win32.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR arguments, int showCommand) {
    Win32StartupSystem system;
    const GateResult gate = runStartupGate(arguments != nullptr ? arguments : "", system);
    Corvane* program = Corvane::Instance();
    program->privilegeLevel = gate.privilegeLevel;
    if (!gate.becomeInstance) {
        return gate.exitCode;
    }
    program->instanceHandle = instance;
    program->showCommand = showCommand;
    program->userSid = gate.userSid;
    program->serviceMode = gate.serviceMode;
    program->portableMode = gate.portableMode;
    // Set before Init, so that requests posted to the main thread while Init runs arrive.
    program->mainThreadId = GetCurrentThreadId();
    program->Init();
    program->Messages();
    return 0;
}
