// The redirected keys' copies waiting for their turn and their window, in the order their keys
// were typed, and the window of each keyboard's last copy. Keyboard-input thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "input/multi_keyboard/key_decisions.h"
#include "support/handles.h"

// A redirected key's copy, waiting for its turn and for its window. A following key waits in
// its keyboard's order too: it goes out only once its application asked about it (and
// swallowed it there); until then it holds its keyboard's later keys back.
struct PendingCopy {
    int32_t keyboard = -1;
    RedirectedKey key;
    WindowHandle target = nullptr;
    bool follower = false;
    bool asked = false;
    // A following key read after the focus moved may have gone to this thread instead: when its
    // question comes from there, it goes to otherTarget.
    uint32_t otherThread = 0;
    WindowHandle otherTarget = nullptr;
    int64_t decidedMs = 0;
    // The key's release, read before its copy went: it follows the copy into the copy's window,
    // or the copy's key would stay held there and in the system.
    bool release = false;
};

// Copies go out from the head, one focus change at a time: each copy brings its window forward
// when its turn comes. A key decided while an earlier copy waits for its window (its question is
// answered meanwhile) queues its copy behind that one.
std::deque<PendingCopy>& pendingCopies();
bool sameKey(const PendingCopy& a, const PendingCopy& b);
bool copyOfKeyboardQueued(int32_t k);
// The copy at the head of the queue is dropped, its window did not come; it takes the queued
// copies of that window with it when their own second has passed too (decided before
// expiredMs). A key typed since keeps its own wait, and a release goes with its key. Returns the
// dropped keys that are to be logged, head first.
std::vector<uint16_t> dropHeadCopy(int64_t expiredMs);
// Forgets the queued release of the copy's key.
void forgetReleaseOf(const PendingCopy& copy);
// The keyboard's following key still waiting for its question; null when none.
PendingCopy* waitingFollower(int32_t keyboard, uint16_t virtualKey);
// The last queued copy or release of the same key; null when none.
const PendingCopy* lastQueuedOfKey(const PendingCopy& copy);

// The window keyboard k's last copy went or waits to go to (null: none): a key that follows the
// copy goes to the same window.
WindowHandle lastCopyTarget(int32_t k);
void noteLastCopy(int32_t k, WindowHandle target);
void forgetPendingCopies();
