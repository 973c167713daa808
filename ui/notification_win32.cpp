// The notification window. The thread that shows it.
#include "ui/notification_win32.h"

// Not built yet: a plain window procedure.
LRESULT CALLBACK NotificationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Not built yet: nothing is shown.
void showNotification(const std::string&) {}
