// The configuration window "Corvane Configurator": its procedure and the requests that open it.
#pragma once

#include <windows.h>

LRESULT CALLBACK GUIWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The configuration thread's body: creates the window and runs its message loop.
void showGUI();
// Brings the open configuration window to the front, or starts the configuration thread.
void openOrShowGUI();
