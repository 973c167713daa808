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

uint64_t ForegroundChanges::request(WindowHandle target, int64_t nowMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (runner_ != 0 && !hangs(runnerSinceMs_, nowMs)) {
        waiting_ = true;
        waitingTarget_ = target;
        waitingSinceMs_ = nowMs;
        return 0;
    }
    // A waiting request is older than this one: it no longer matters.
    waiting_ = false;
    runner_ = ++last_;
    runnerSinceMs_ = nowMs;
    return runner_;
}

bool ForegroundChanges::takeWaiting(uint64_t runner, int64_t nowMs, WindowHandle& target) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (runner != runner_) {
        return false;
    }
    if (!waiting_) {
        runner_ = 0;
        return false;
    }
    waiting_ = false;
    target = waitingTarget_;
    runnerSinceMs_ = nowMs;
    return true;
}

bool ForegroundChanges::anyRunning(int64_t nowMs) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return (runner_ != 0 && !hangs(runnerSinceMs_, nowMs)) ||
           (waiting_ && !hangs(waitingSinceMs_, nowMs)) ||
           std::any_of(running_.begin(), running_.end(),
                       [nowMs](const Running& r) { return !hangs(r.startedMs, nowMs); });
}
