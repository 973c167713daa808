// The copies' queue; see pending_copies.h. Keyboard-input thread only.
#include "input/multi_keyboard/pending_copies.h"

#include <algorithm>
#include <array>

#include "state/device_slots.h"

namespace {

// Used from the keyboard-input thread only, so there is no lock.
std::deque<PendingCopy> queued;

// The window of each keyboard's last copy and whether it was dropped: a key that follows the
// copy goes to the same window, or is dropped with it.
struct CopyFate {
    WindowHandle target = nullptr;
    bool dropped = false;
};
// Indexed by keyboard, so every queued copy's keyboard must lie in [0, MAX_DEVICES).
std::array<CopyFate, MAX_DEVICES> lastCopyOf;

}  // namespace

std::deque<PendingCopy>& pendingCopies() {
    return queued;
}

bool sameKey(const PendingCopy& a, const PendingCopy& b) {
    return a.keyboard == b.keyboard && a.key.virtualKey == b.key.virtualKey;
}

bool copyOfKeyboardQueued(int32_t k) {
    return std::any_of(queued.begin(), queued.end(),
                       [k](const PendingCopy& copy) { return copy.keyboard == k; });
}

// The queue must hold at least one copy. Copies bound for other windows always stay. A release
// stays exactly when an earlier kept key-down of the same keyboard and key stayed. Example: B to
// the same window, decided before expiredMs, is dropped with its release, while a later C stays
// with its release.
std::vector<uint16_t> dropHeadCopy(int64_t expiredMs) {
    std::vector<uint16_t> logged;
    const PendingCopy head = queued.front();
    queued.pop_front();
    lastCopyOf[head.keyboard].dropped = true;
    if (!head.release) {
        logged.push_back(head.key.virtualKey);
    }
    const WindowHandle target = head.target;
    std::vector<PendingCopy> kept;
    std::deque<PendingCopy> left;
    for (const PendingCopy& copy : queued) {
        const bool keyKept = std::any_of(kept.begin(), kept.end(), [&copy](const PendingCopy& k) {
            return !k.release && sameKey(k, copy);
        });
        const bool ownTimeLeft = copy.release ? keyKept : copy.decidedMs > expiredMs;
        if (copy.target != target || ownTimeLeft) {
            left.push_back(copy);
            kept.push_back(copy);
            continue;
        }
        lastCopyOf[copy.keyboard].dropped = true;
        if (!copy.release) {
            logged.push_back(copy.key.virtualKey);
        }
    }
    queued.swap(left);
    return logged;
}

// Only the first matching release is removed.
void forgetReleaseOf(const PendingCopy& copy) {
    const auto release = std::find_if(queued.begin(), queued.end(), [&copy](const PendingCopy& p) {
        return p.release && sameKey(p, copy);
    });
    if (release != queued.end()) {
        queued.erase(release);
    }
}

// The returned pointer is valid only until the queue is next rebuilt by dropHeadCopy or erased
// from.
PendingCopy* waitingFollower(int32_t keyboard, uint16_t vk) {
    const auto place =
        std::find_if(queued.begin(), queued.end(), [keyboard, vk](const PendingCopy& copy) {
            return copy.follower && !copy.asked && copy.keyboard == keyboard &&
                   copy.key.virtualKey == vk;
        });
    return place != queued.end() ? &*place : nullptr;
}

// Searches from the back, so the most recent entry wins, whether it is a copy or a release.
const PendingCopy* lastQueuedOfKey(const PendingCopy& copy) {
    const auto last = std::find_if(queued.rbegin(), queued.rend(),
                                   [&copy](const PendingCopy& p) { return sameKey(p, copy); });
    return last != queued.rend() ? &*last : nullptr;
}

WindowHandle lastCopyTarget(int32_t k) {
    return lastCopyOf[k].target;
}

// A new copy clears the dropped mark left by an earlier one.
void noteLastCopy(int32_t k, WindowHandle target) {
    lastCopyOf[k] = CopyFate{target, false};
}

void forgetPendingCopies() {
    queued.clear();
    lastCopyOf.fill(CopyFate{});
}
