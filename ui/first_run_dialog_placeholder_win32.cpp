// Stand-in for the first-run dialog until it lands: asks nothing, so the program stays paused.
// Main thread.
#include "engine/engine_calls_win32.h"

void showDefaultInstallationTypeDialog(HINSTANCE, int) {}
