// The short notification shown when the program is switched on or off.
#pragma once

#include <windows.h>

#include <string>

LRESULT CALLBACK NotificationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Shows the text near the top right corner of the current mouse's screen for about a second,
// without taking the focus. The caller makes sure the current mouse is on a screen. The popup
// belongs to the calling thread, whose message loop must run for it to go away.
void showNotification(std::string text);
// Waits at most timeoutMs until no removal timer runs or waits to run; true when none does. For
// tests.
bool waitNotificationRemoverIdle(int timeoutMs);
