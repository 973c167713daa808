// The window procedure of the ghost-pointer window class "CorvaneGhostPointer", for the class
// registration at start-up. Mouse-input thread.
#pragma once

#include <windows.h>

LRESULT CALLBACK GhostPointerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
