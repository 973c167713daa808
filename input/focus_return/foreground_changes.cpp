#include "input/focus_return/foreground_changes.h"

#include <algorithm>

#include "input/focus_return/focus_rules.h"

namespace {

bool hangs(int64_t startedMs, int64_t nowMs) {
    return nowMs - startedMs > FOCUS_RETURN_HANG_LIMIT_MS;
}

}  // namespace

// A hung change may never end: its entry goes once it no longer counts.
void ForegroundChanges::forgetHungChanges(int64_t nowMs) {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [nowMs](const Running& r) { return hangs(r.startedMs, nowMs); }),
                   running_.end());
}

uint64_t ForegroundChanges::startedInTurn(int64_t nowMs, int64_t askedMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool runnerChanges = runner_ != 0 && runnerInChange_ && !hangs(runnerSinceMs_, nowMs);
    const bool copyWaits =
        std::any_of(waiting_.begin(), waiting_.end(), [](const Waiting& w) { return w.forCopy; });
    if ((runnerChanges || copyWaits || holding(nowMs)) && !hangs(askedMs, nowMs)) {
        return 0;
    }
    forgetHungChanges(nowMs);
    running_.push_back(Running{++last_, nowMs});
    return last_;
}

bool ForegroundChanges::callersChangeRuns(int64_t nowMs) const {
    return std::any_of(running_.begin(), running_.end(),
                       [nowMs](const Running& r) { return !hangs(r.startedMs, nowMs); });
}

void ForegroundChanges::ended(uint64_t change) {
    std::lock_guard<std::mutex> lock(mutex_);
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [change](const Running& r) { return r.change == change; }),
                   running_.end());
}

uint64_t ForegroundChanges::request(WindowHandle target, int64_t nowMs, bool forCopy) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (forCopy) {
        // The keyboard-input thread asks for one copy's window at a time: an earlier copy's
        // window came, or its copy was dropped; its change, should it still run, keeps nothing.
        holding_ = false;
        runnerInCopysChange_ = false;
    }
    // A waiting request of the same kind is older than this one: it no longer matters.
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [forCopy](const Waiting& w) { return w.forCopy == forCopy; }),
                   waiting_.end());
    waiting_.push_back(Waiting{target, nowMs, forCopy});
    if (runner_ != 0 && !hangs(runnerSinceMs_, nowMs)) {
        return 0;
    }
    runner_ = ++last_;
    runnerSinceMs_ = nowMs;
    runnerInChange_ = false;
    runnerInCopysChange_ = false;  // the hung runner's: its window did not come
    return runner_;
}

RunnerStep ForegroundChanges::takeWaiting(uint64_t runner, int64_t nowMs, WindowHandle& target) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (runner != runner_) {
        return RunnerStep::Done;
    }
    runnerSinceMs_ = nowMs;
    runnerInChange_ = false;
    if (runnerInCopysChange_) {
        // The copy's change ended: its window stays until its copies are out.
        runnerInCopysChange_ = false;
        holding_ = true;
        holdingSinceMs_ = nowMs;
    }
    if (waiting_.empty()) {
        runner_ = 0;
        return RunnerStep::Done;
    }
    if ((holding(nowMs) && !waiting_.front().forCopy) || callersChangeRuns(nowMs)) {
        return RunnerStep::Hold;
    }
    holding_ = false;
    const Waiting next = waiting_.front();
    waiting_.pop_front();
    target = next.target;
    runnerInChange_ = true;
    runnerInCopysChange_ = next.forCopy;
    return RunnerStep::Run;
}

void ForegroundChanges::copiesSent() {
    std::lock_guard<std::mutex> lock(mutex_);
    holding_ = false;
    runnerInCopysChange_ = false;
}

// Should the keyboard-input thread never say its copies are out, the others wait no longer than a
// hung change would hold them.
bool ForegroundChanges::holding(int64_t nowMs) const {
    return holding_ && !hangs(holdingSinceMs_, nowMs);
}

bool ForegroundChanges::anyRunning(int64_t nowMs) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const bool runnerChanges = runner_ != 0 && runnerInChange_ && !hangs(runnerSinceMs_, nowMs);
    const bool waitingMayStart =
        !holding(nowMs) && std::any_of(waiting_.begin(), waiting_.end(), [nowMs](const Waiting& w) {
            return !hangs(w.sinceMs, nowMs);
        });
    return runnerChanges || waitingMayStart || callersChangeRuns(nowMs);
}

void ForegroundChanges::callerWaits(bool waits) {
    std::lock_guard<std::mutex> lock(mutex_);
    callersWaiting_ += waits ? 1 : -1;
}

bool ForegroundChanges::otherChangeWaits(int64_t nowMs) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return callersWaiting_ > 0 ||
           std::any_of(waiting_.begin(), waiting_.end(), [nowMs](const Waiting& w) {
               return !w.forCopy && !hangs(w.sinceMs, nowMs);
           });
}
