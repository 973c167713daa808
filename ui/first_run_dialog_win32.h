// The first-run dialog that asks for the installation type. Main thread.
#pragma once

#include <windows.h>

// Runs the first-run dialog's own message loop until the dialog is destroyed.
void showDefaultInstallationTypeDialog(HINSTANCE instance, int showCommand);
