// The foreground changes running on threads of their own. Until a change has undone its input
// attachment, a key sent can land in the shared input, and Wine drops such a key from a thread's
// queue once its input is detached: a thread that sends keys to the window just brought in front
// waits until no change runs. Any thread.
//
// The changes asked for without waiting run one at a time on one runner thread: a thread per
// request would pile up behind an application that hangs. A request while the runner works
// waits. A redirected key's copy waits for its window: a change asked for its copy is never
// replaced by a later request, and once it ran the front stays the copy's window until the
// copies are sent (copiesSent), so a mouse or touch of another user cannot take the window away
// from under the copy. Of the other requests only the latest waiting one runs; they run in the
// order asked, behind the copy's. Should the runner hang past FOCUS_RETURN_HANG_LIMIT_MS, the next
// request starts a new runner; the hung one, when it returns, takes nothing more.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "support/handles.h"

// What a runner does next.
enum class RunnerStep {
    Run,   // change to the target
    Hold,  // a copy's window stays in front until its copies are sent, or a change its caller
           // runs has not ended: ask again shortly
    Done,  // nothing waits, or a newer runner took over while this one hung
};

class ForegroundChanges {
  public:
    // A change asked for at askedMs (a steady clock's ms) that its caller runs itself, started
    // at nowMs once it is its turn: not while the runner changes the focus, a copy's request
    // waits or a copy's window stays in front, unless that lasted past
    // FOCUS_RETURN_HANG_LIMIT_MS since askedMs. Its
    // number, for ended(); 0 when it is not its turn yet.
    uint64_t startedInTurn(int64_t nowMs, int64_t askedMs);
    // The change has undone its attachment, or never made one.
    void ended(uint64_t change);

    // A change to target asked for at nowMs that must not wait; forCopy: a redirected key's copy
    // waits for it. The number of a new runner to start, which takes its changes (takeWaiting);
    // 0 when the runner at work takes this one.
    uint64_t request(WindowHandle target, int64_t nowMs, bool forCopy = false);
    // The runner's next step at nowMs; with Run, the target to change to.
    RunnerStep takeWaiting(uint64_t runner, int64_t nowMs, WindowHandle& target);
    // The copies a change was asked for are out (or dropped): the other requests may run.
    void copiesSent();
    // A caller of startedInTurn starts (true) or stops (false) waiting for its turn.
    void callerWaits(bool waits);
    // A change other than a copy's waits to run, behind the copies' window: once they are out,
    // its window comes in front.
    bool otherChangeWaits(int64_t nowMs) const;

    // A change asked for at most FOCUS_RETURN_HANG_LIMIT_MS ago still runs; one that runs longer
    // hangs on its application and no longer counts, so it holds no later key back. A runner's
    // change counts from when the runner began it; a waiting request from when it was asked,
    // unless it waits behind a copy's window.
    bool anyRunning(int64_t nowMs) const;

  private:
    struct Running {
        uint64_t change = 0;
        int64_t startedMs = 0;
    };
    struct Waiting {
        WindowHandle target = nullptr;
        int64_t sinceMs = 0;
        bool forCopy = false;
    };
    bool holding(int64_t nowMs) const;
    bool callersChangeRuns(int64_t nowMs) const;
    void forgetHungChanges(int64_t nowMs);

    mutable std::mutex mutex_;
    std::vector<Running> running_;
    uint64_t last_ = 0;
    // The runner that takes waiting requests, 0 when none works; when it last took a step.
    uint64_t runner_ = 0;
    int64_t runnerSinceMs_ = 0;
    bool runnerInChange_ = false;
    bool runnerInCopysChange_ = false;
    // At most one copy's request and one other, in the order asked.
    std::deque<Waiting> waiting_;
    int callersWaiting_ = 0;
    // The copy's window stays in front since then, until copiesSent.
    bool holding_ = false;
    int64_t holdingSinceMs_ = 0;
};
