// The first-run dialog that asks for the installation type. Main thread.
#pragma once

#include <windows.h>

// Shows the dialog and runs the main thread's messages until the dialog is destroyed, the
// program is asked to exit, or a quit arrives; returns the last result of GetMessageA. Closing
// the dialog without a choice sets exitOnNextEvent: the caller then shuts the program down.
int showDefaultInstallationTypeDialog(HINSTANCE instance, int showCommand);
