#include "input/focus_return/foreground_changes.h"

#include <algorithm>

#include "input/focus_return/focus_rules.h"

namespace {

bool hangs(int64_t startedMs, int64_t nowMs) {
    return nowMs - startedMs > FOCUS_RETURN_HANG_LIMIT_MS;
}

}  // namespace

uint64_t ForegroundChanges::started(int64_t nowMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A hung change may never end: its entry goes once it no longer counts.
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [nowMs](const Running& r) { return hangs(r.startedMs, nowMs); }),
                   running_.end());
    running_.push_back(Running{++last_, nowMs});
    return last_;
}

void ForegroundChanges::ended(uint64_t change) {
    std::lock_guard<std::mutex> lock(mutex_);
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [change](const Running& r) { return r.change == change; }),
                   running_.end());
}

bool ForegroundChanges::anyRunning(int64_t nowMs) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(running_.begin(), running_.end(),
                       [nowMs](const Running& r) { return !hangs(r.startedMs, nowMs); });
}
