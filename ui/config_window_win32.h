// The configuration window "Corvane Configurator": its procedure, the requests that open it, and
// the routines the window and its neighbours share.
#pragma once

#include <windows.h>

#include <string>

LRESULT CALLBACK GUIWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The configuration thread's body: creates the window and runs its message loop.
void showGUI();
// Brings the open configuration window to the front, or starts the configuration thread. Any
// thread; never waits for an earlier configuration thread. Serves the tray, the first-run
// dialog, start-up and the instance pipe's "ShowConfig".
void openOrShowGUI();
// Waits at most timeoutMs until no configuration thread runs or waits to run; true when none
// does. For tests.
bool waitConfigThreadIdle(int timeoutMs);
// Sets every control of the window from the program-wide settings; changes no setting.
void setGUIControls(HWND window);
// Attaches a tooltip with the text to the tool window (its own tooltip window, owned by parent).
void initTooltip(HWND parent, HWND tool, std::string text);
