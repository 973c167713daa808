// The age rule of the program-wide busy flags (hookCallbackLock, changeForegroundLock,
// futCheckForegroundLock): a flag whose holder died or hung must not block its work for good.
// Plain functions; any thread.
#pragma once

#include <atomic>
#include <cstdint>

// Whole seconds after its stamp (getTimeSeconds) that a set flag still counts as held.
constexpr int64_t BUSY_FLAG_STALE_SECONDS = 4;

// A busy flag is held while set and stamped at most 4 whole seconds ago; older counts as free.
bool isBusyFlagHeld(bool set, int64_t stampSeconds, int64_t nowSeconds);

// Clears the flag when it is set but no longer held by the rule above.
void releaseStaleBusyFlag(std::atomic<bool>& flag, const std::atomic<int64_t>& stampSeconds,
                          int64_t nowSeconds);

// Takes a busy flag for the scope: when it was free it is set and stamped, and freed again on
// every way out of the scope. Allocates nothing, so the hooks may use it.
class BusyFlagHold {
  public:
    BusyFlagHold(std::atomic<bool>& flag, std::atomic<int64_t>& stampSeconds, int64_t nowSeconds)
        : flag_(flag), taken_(!flag.exchange(true)) {
        if (taken_) {
            stampSeconds = nowSeconds;
        }
    }
    ~BusyFlagHold() {
        if (taken_) {
            flag_ = false;
        }
    }
    BusyFlagHold(const BusyFlagHold&) = delete;
    BusyFlagHold& operator=(const BusyFlagHold&) = delete;

    // False when the flag was held already: someone else frees it.
    bool taken() const { return taken_; }

  private:
    std::atomic<bool>& flag_;
    const bool taken_;
};
