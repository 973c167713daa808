// A low-level mouse hook of the test's own, on a thread of its own with the message loop the
// hook needs, from construction to destruction. Installed after Corvane's, it comes first.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

#include "tests/common/wait_until.h"

namespace driver {

class MouseHookThread {
  public:
    explicit MouseHookThread(HOOKPROC procedure) {
        thread_ = std::thread([this, procedure] {
            MSG message;
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
            HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, procedure, GetModuleHandleA(nullptr), 0);
            threadId_ = GetCurrentThreadId();
            while (GetMessageA(&message, nullptr, 0, 0) > 0) {
                DispatchMessageA(&message);
            }
            UnhookWindowsHookEx(hook);
        });
        // The id is known once the hook is installed.
        waits::pollUntil([this] { return threadId_ != 0; }, 10000, waits::sleepFor, 10);
    }
    ~MouseHookThread() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    MouseHookThread(const MouseHookThread&) = delete;
    MouseHookThread& operator=(const MouseHookThread&) = delete;

  private:
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
};

}  // namespace driver
