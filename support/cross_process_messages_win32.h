// Admitting the messages of the cross-process table (cross_process_messages.h) to a window.
// The thread that creates the window.
#pragma once

#include <windows.h>

#include "support/cross_process_messages.h"

// Lets processes of lower integrity send the window the table's messages for its receiver;
// false when one of them could not be admitted.
bool admitMessagesFromOtherProcesses(HWND window, MessageReceiver receiver);
