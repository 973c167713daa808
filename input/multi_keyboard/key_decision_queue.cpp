// The key decisions that wait for the library's question; see key_decision_queue.h. Guarded by
// keyDecisionBufferMutex.
#include "input/multi_keyboard/key_decision_queue.h"

#include <algorithm>
#include <mutex>

#include "state/globals.h"

namespace {

// A copy may sit in the application's queue behind a key that was decided after the copy was
// sent: its pass decision waits for its own question. Until that question comes, it also tells
// that a key of the copy's keyboard typed meanwhile may reach the application first and must
// follow the copy, so it lives as long as a swallow decision.
bool copysPass(const KeyboardDecisionRecord& record) {
    return record.decision == 0 && record.keyboard >= 0;
}

bool agedOut(const KeyboardDecisionRecord& record, int64_t now) {
    const int64_t lifetime = record.decision != 0 || copysPass(record)
                                 ? SWALLOW_DECISION_LIFETIME_MS
                                 : PASS_DECISION_LIFETIME_MS;
    return record.timeMs < now - lifetime;
}

void dropAgedDecisions(int64_t now) {
    keyDecisionBuffer.erase(std::remove_if(keyDecisionBuffer.begin(), keyDecisionBuffer.end(),
                                           [now](const KeyboardDecisionRecord& record) {
                                               return agedOut(record, now);
                                           }),
                            keyDecisionBuffer.end());
}

}  // namespace

bool decisionMadeFor(const KeyboardDecisionRecord& record, uint32_t thread) {
    // A decision made while no thread had the focus answers whoever asks first.
    return record.thread == 0 || record.thread == thread ||
           (record.otherThread != 0 && record.otherThread == thread);
}

bool followsACopy(const KeyboardDecisionRecord& record) {
    return record.decision != 0 && record.keyboard >= 0;
}

std::optional<KeyboardDecisionRecord> takeDecision(uint32_t thread, uint16_t vk, int64_t now) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    dropAgedDecisions(now);
    const auto forKey = [thread, vk](const KeyboardDecisionRecord& record) {
        return record.virtualKeyCode == vk && decisionMadeFor(record, thread);
    };
    const auto first = std::find_if(keyDecisionBuffer.begin(), keyDecisionBuffer.end(), forKey);
    if (first == keyDecisionBuffer.end()) {
        return std::nullopt;
    }
    // A key read while the focus moved may have gone to either thread, whichever of the two
    // asks; a key sent here certainly came. The certain one answers first: the copy of a key
    // read while the focus moved comes here while that key itself went to the other thread.
    auto found = std::find_if(first, keyDecisionBuffer.end(),
                              [&forKey](const KeyboardDecisionRecord& record) {
                                  return forKey(record) && record.otherThread == 0;
                              });
    if (found == keyDecisionBuffer.end()) {
        found = first;
    }
    const KeyboardDecisionRecord decision = *found;
    // The thread asks in order: its decisions queued before the first one for this key were
    // never asked about. Those queued after it may be for keys still ahead in its queue.
    const auto firstIndex = first - keyDecisionBuffer.begin();
    keyDecisionBuffer.erase(found);
    const auto before = keyDecisionBuffer.begin() + firstIndex;
    const auto unasked = std::remove_if(
        keyDecisionBuffer.begin(), before, [thread](const KeyboardDecisionRecord& record) {
            // One whose key may have gone elsewhere waits.
            return decisionMadeFor(record, thread) && record.otherThread == 0 && !copysPass(record);
        });
    keyDecisionBuffer.erase(unasked, before);
    return decision;
}

std::optional<KeyboardDecisionRecord> takeNewestDecision(uint16_t vk) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    const auto found = std::find_if(
        keyDecisionBuffer.rbegin(), keyDecisionBuffer.rend(),
        [vk](const KeyboardDecisionRecord& record) { return record.virtualKeyCode == vk; });
    if (found == keyDecisionBuffer.rend()) {
        return std::nullopt;
    }
    const KeyboardDecisionRecord decision = *found;
    keyDecisionBuffer.erase(std::next(found).base());
    return decision;
}

void queueKeyDecision(uint16_t vk, int32_t decision, int64_t now, uint32_t thread) {
    queueKeyDecision(KeyboardDecisionRecord{vk, decision, now, thread});
}

void queueKeyDecision(const KeyboardDecisionRecord& record) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    keyDecisionBuffer.push_back(record);
}

bool keyboardDecisionWaits(int32_t keyboard, const KeyboardDecisionRecord& decided) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    dropAgedDecisions(decided.timeMs);
    return std::any_of(
        keyDecisionBuffer.begin(), keyDecisionBuffer.end(),
        [keyboard, &decided](const KeyboardDecisionRecord& record) {
            return record.keyboard == keyboard && record.thread != 0 &&
                   (decisionMadeFor(record, decided.thread) ||
                    (decided.otherThread != 0 && decisionMadeFor(record, decided.otherThread)));
        });
}
