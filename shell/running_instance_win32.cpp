// Hands the start-up gate's findings to the program object. Main thread.
#include "shell/running_instance_win32.h"

#include "state/corvane.h"

void prepareRunningInstance(const GateResult& gate, HINSTANCE instance, int showCommand) {
    Corvane* program = Corvane::Instance();
    program->privilegeLevel = gate.privilegeLevel;
    program->instanceHandle = instance;
    program->showCommand = showCommand;
    program->userSid = gate.userSid;
    program->serviceMode = gate.serviceMode;
    program->portableMode = gate.portableMode;
    program->mainThreadId = GetCurrentThreadId();
}
