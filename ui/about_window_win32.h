// The About window.
#pragma once

#include <windows.h>

LRESULT CALLBACK AboutWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
