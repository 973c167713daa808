// The listener windows' procedures and the Win32 pieces shared by the input threads' windows.
#pragma once

#include <windows.h>

#include <string>

LRESULT CALLBACK RawInputMouseWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK RawInputKeyboardWindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);

// Body of each input thread: its listener window, then its message loop until WM_QUIT. The
// window procedure was given to the class when it was registered.
void createInputWindowThread(const std::string& className, const std::string& title,
                             WNDPROC windowProcedure, const std::string& kind);
// A click-through, non-activating, top-most tool window at (-100, -100), 32 by 32, owned by the
// calling thread: the shape of the listener and ghost-pointer windows.
HWND createHiddenToolWindow(const char* className, const char* title);
// Destroys one of this process's own windows: at once on its own thread, else by posting
// WM_DESTROY_OWN_WINDOW to it. Handles of other processes' windows are left alone.
void destroyOwnWindow(HWND window);
// Installs the low-level mouse hook for the calling thread's message loop, unless one is held.
void installMouseHook();
