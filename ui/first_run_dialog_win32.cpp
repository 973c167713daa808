// The first-run dialog. Main thread.
#include "ui/first_run_dialog_win32.h"

// Not built yet: asks nothing, so the program stays paused.
void showDefaultInstallationTypeDialog(HINSTANCE, int) {}
