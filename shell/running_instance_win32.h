// Hands the start-up gate's findings to the program object of the process that becomes the
// session's running instance. Main thread.
#pragma once

#include <windows.h>

#include "shell/startup_gate.h"

// Fills the program object. The main thread's id is recorded here, before the start-up, so that
// requests other threads post to the main thread while it runs are delivered.
void prepareRunningInstance(const GateResult& gate, HINSTANCE instance, int showCommand);
