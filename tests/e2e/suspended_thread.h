// Holds a thread of another process, for scenarios that show what waits for it: suspended for as
// long as the object lives, resumed when it goes.
#pragma once

#include <windows.h>

namespace e2e {

class SuspendedThread {
  public:
    explicit SuspendedThread(DWORD threadId)
        : thread_(OpenThread(THREAD_SUSPEND_RESUME, FALSE, threadId)) {
        suspended_ = thread_ != nullptr && SuspendThread(thread_) != static_cast<DWORD>(-1);
    }
    ~SuspendedThread() {
        if (suspended_) {
            ResumeThread(thread_);
        }
        if (thread_ != nullptr) {
            CloseHandle(thread_);
        }
    }
    SuspendedThread(const SuspendedThread&) = delete;
    SuspendedThread& operator=(const SuspendedThread&) = delete;

    bool suspended() const { return suspended_; }

  private:
    HANDLE thread_;
    bool suspended_ = false;
};

}  // namespace e2e
