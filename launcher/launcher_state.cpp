// Run state of the launcher service shared by all its threads.
#include "launcher/launcher_state.h"

std::atomic<bool> launcherRunning{true};

const char* const launcherVersion = "101";
