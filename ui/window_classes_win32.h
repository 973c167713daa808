// The program's window classes and its hidden tray window. Main thread, at start-up.
#pragma once

#include <windows.h>

// Registers the tray window's class and creates the hidden tray window (returned), then
// registers the other eight classes. The first-run dialog registers its own class.
HWND registerClassesAndCreateTrayWindow(HINSTANCE instance, HICON classIcon);
