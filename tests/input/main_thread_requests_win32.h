// The main thread's part in a Wine test: the test thread serves its own windows and the special
// requests other threads post to it, as Corvane's main loop does.
#pragma once

#include <windows.h>

#include <cstdint>

#include "shell/main_loop_win32.h"
#include "state/thread_messages.h"

namespace wintest {

// Serves what is queued, and goes on doing so for forMs milliseconds.
inline void serveMainThreadMessages(DWORD forMs) {
    const ULONGLONG until = GetTickCount64() + forMs;
    do {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.hwnd == nullptr && message.message == WM_MAIN_THREAD_REQUEST &&
                static_cast<int32_t>(message.wParam) == SPECIAL_MESSAGE_WPARAM) {
                processSpecialMessage(static_cast<int32_t>(message.lParam));
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (forMs > 0) {
            Sleep(10);
        }
    } while (GetTickCount64() < until);
}

}  // namespace wintest
