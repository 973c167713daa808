// The foreground changes running on threads of their own. Until a change has undone its input
// attachment, a key sent can land in the shared input, and Wine drops such a key from a thread's
// queue once its input is detached: a thread that sends keys to the window just brought in front
// waits until no change runs. Any thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class ForegroundChanges {
  public:
    // A change asked for at nowMs (a steady clock's ms); its number, for ended().
    uint64_t started(int64_t nowMs);
    // The change has undone its attachment, or never made one.
    void ended(uint64_t change);
    // A change asked for at most FOCUS_RETURN_HANG_LIMIT_MS ago still runs. One that runs longer
    // hangs on its application and no longer counts, so it holds no later key back.
    bool anyRunning(int64_t nowMs) const;

  private:
    struct Running {
        uint64_t change = 0;
        int64_t startedMs = 0;
    };
    mutable std::mutex mutex_;
    std::vector<Running> running_;
    uint64_t last_ = 0;
};
