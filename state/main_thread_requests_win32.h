// Requests posted to the main thread's queue (WM_MAIN_THREAD_REQUEST). Any thread.
#pragma once

#include <cstdint>

// Posts a pointer move (wParam x, lParam y) or, with wParam SPECIAL_MESSAGE_WPARAM, the special
// request in lParam. False when the main thread is not known yet or the post fails.
bool postMainThreadRequest(intptr_t wParam, intptr_t lParam);
