// Pacing of the pointer capture; see cursor_capture_pacing.h. The hooks' threads ask, the
// capture worker serves.
#include "input/ghost_pointer/cursor_capture_pacing.h"

void CaptureRequests::request(int32_t mouse) {
    if (mouse < 0 || mouse >= 64) {
        return;
    }
    const uint64_t before = asked_.fetch_or(uint64_t{1} << mouse);
    // Only the first request while the worker waits needs to wake it; the worker re-checks
    // under the lock before it waits, so a request that misses `waiting_` is seen there.
    if (before == 0 && waiting_.load()) {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_one();
    }
}

uint64_t CaptureRequests::waitForRequests() {
    std::unique_lock<std::mutex> lock(mutex_);
    waiting_ = true;
    wake_.wait(lock, [this] {
        const bool due = stopped_.load() || asked_.load() != 0;
        if (!due) {
            ++sleeps_;  // counted under the lock, which the wait gives up only once asleep
        }
        return due;
    });
    waiting_ = false;
    return takeRequests();
}

uint64_t CaptureRequests::takeRequests() {
    return stopped_.load() ? 0 : asked_.exchange(0);
}

void CaptureRequests::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopped_ = true;
    }
    wake_.notify_all();
}

void serveCaptureBurst(uint64_t first, CaptureRequests& requests, CaptureSystem& system) {
    for (uint64_t asked = first; asked != 0; asked = requests.takeRequests()) {
        for (int32_t mouse = 0; mouse < 64; ++mouse) {
            if ((asked >> mouse) & 1u) {
                system.capture(mouse);
            }
        }
        system.pauseMs(CAPTURE_PAUSE_MS);
    }
}
