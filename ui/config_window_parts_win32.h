// The pieces of the configuration window that its procedure calls: building the controls and
// carrying out their use. Configuration thread.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/config_controls.h"

// The program's instance handle (the module's own when the program object has none).
HINSTANCE configInstance();
// Creates every control of the window, sets fonts and pictures, attaches the tooltips.
void createConfigControls(HWND window);
// Ticks, unticks, enables and disables as listed.
void showCheckBoxes(HWND window, const std::vector<CheckBoxView>& boxes,
                    const std::vector<ButtonView>& buttons);
// Sets the on/off switch picture from programPaused.
void setSwitchPicture(HWND window);
// The use of control `id` (WM_COMMAND).
void useConfigControl(HWND window, int id);
// WM_DESTROY of the window.
void endConfigWindow();
// The window begins to close: a request from now on opens the next window once it is gone.
void configWindowClosing();
