// Driver verbs: waiting while the calling thread's windows keep receiving their messages.
#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"

namespace driver {

void dispatchWaitingMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void pumpMessages(int ms) {
    dispatchWaitingMessages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_ALLINPUT);
    dispatchWaitingMessages();
}

bool pumpUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    dispatchWaitingMessages();
    return waits::pollUntil(condition, timeoutMs, pumpMessages, 10);
}

}  // namespace driver
