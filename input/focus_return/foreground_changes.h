// The foreground changes running on threads of their own. Until a change has undone its input
// attachment, a key sent can land in the shared input, and Wine drops such a key from a thread's
// queue once its input is detached: a thread that sends keys to the window just brought in front
// waits until no change runs. Any thread.
//
// The changes asked for without waiting run one at a time on one runner thread: a thread per
// request would pile up behind an application that hangs. A request while the runner works
// waits, and only the latest waiting one runs. Should the runner hang past
// FOCUS_RETURN_HANG_LIMIT_MS, the next request starts a new runner; the hung one, when it
// returns, takes nothing more.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "support/handles.h"

class ForegroundChanges {
  public:
    // A change asked for at nowMs (a steady clock's ms) that its caller runs itself; its
    // number, for ended().
    uint64_t started(int64_t nowMs);
    // The change has undone its attachment, or never made one.
    void ended(uint64_t change);

    // A change to target asked for at nowMs that must not wait. The number of a new runner that
    // is to run target and then take the waiting ones (takeWaiting); 0 when the runner at work
    // takes target itself.
    uint64_t request(WindowHandle target, int64_t nowMs);
    // The runner's change has undone its attachment. True with the target to change to next
    // (its change counted from nowMs); false when the runner is done: nothing waits, or a newer
    // runner took over while this one hung.
    bool takeWaiting(uint64_t runner, int64_t nowMs, WindowHandle& target);

    // A change asked for at most FOCUS_RETURN_HANG_LIMIT_MS ago still runs; one that runs longer
    // hangs on its application and no longer counts, so it holds no later key back. A runner's
    // change counts from when the runner began it; a waiting request from when it was asked.
    bool anyRunning(int64_t nowMs) const;

  private:
    struct Running {
        uint64_t change = 0;
        int64_t startedMs = 0;
    };
    mutable std::mutex mutex_;
    std::vector<Running> running_;
    uint64_t last_ = 0;
    // The runner that takes waiting requests, 0 when none works; its current change's start.
    uint64_t runner_ = 0;
    int64_t runnerSinceMs_ = 0;
    bool waiting_ = false;
    WindowHandle waitingTarget_ = nullptr;
    int64_t waitingSinceMs_ = 0;
};
