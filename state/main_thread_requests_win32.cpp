// Requests posted to the main thread's queue. Any thread.
#include "state/main_thread_requests_win32.h"

#include <windows.h>

#include "state/corvane.h"
#include "state/thread_messages.h"

bool postMainThreadRequest(intptr_t wParam, intptr_t lParam) {
    const DWORD mainThread = Corvane::Instance()->mainThreadId;
    // The numbers travel sign-extended, as the main loop reads them back.
    return mainThread != 0 &&
           PostThreadMessageA(mainThread, WM_MAIN_THREAD_REQUEST, static_cast<WPARAM>(wParam),
                              static_cast<LPARAM>(lParam)) != 0;
}
