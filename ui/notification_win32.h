// The short notification shown when the program is switched on or off.
#pragma once

#include <windows.h>

#include <string>

LRESULT CALLBACK NotificationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void showNotification(const std::string& text);
