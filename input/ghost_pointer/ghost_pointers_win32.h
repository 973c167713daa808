// The ghost-pointer windows' procedure (class "CorvaneGhostPointer").
#pragma once

#include <windows.h>

LRESULT CALLBACK GhostPointerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
