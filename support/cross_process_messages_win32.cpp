// Admitting the cross-process table's messages to a window. The thread that creates the window.
#include "support/cross_process_messages_win32.h"

bool admitMessagesFromOtherProcesses(HWND window, MessageReceiver receiver) {
    bool allAdmitted = true;
    for (const CrossProcessMessage& row : CROSS_PROCESS_MESSAGES) {
        if (row.receiver != receiver) {
            continue;
        }
        const UINT message = row.registeredName != nullptr
                                 ? RegisterWindowMessageA(row.registeredName)
                                 : row.message;
        if (message == 0 || !ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr)) {
            allAdmitted = false;
        }
    }
    return allAdmitted;
}
