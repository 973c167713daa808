// The age rule of the busy flags. Plain functions; any thread.
#include "state/busy_flags.h"

bool isBusyFlagHeld(bool set, int64_t stampSeconds, int64_t nowSeconds) {
    return set && nowSeconds - stampSeconds <= BUSY_FLAG_STALE_SECONDS;
}

void releaseStaleBusyFlag(std::atomic<bool>& flag, const std::atomic<int64_t>& stampSeconds,
                          int64_t nowSeconds) {
    if (flag.load() && !isBusyFlagHeld(true, stampSeconds.load(), nowSeconds)) {
        flag = false;
    }
}
