// The queue of raw-input decisions for the hook. Mouse-input thread.
#include "input/multi_mouse/mouse_decision_queue.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "input/raw_input/raw_input_record.h"
#include "state/decision_records.h"
#include "support/input_predicates.h"

namespace {

constexpr int64_t RECORD_LIFETIME_MS = 50;

// The transitions of a raw event that the hook looks up: presses and wheel turns.
constexpr uint16_t LOOKED_UP_FLAGS[] = {
    RawMouseButton::LEFT_DOWN,     RawMouseButton::RIGHT_DOWN,    RawMouseButton::MIDDLE_DOWN,
    RawMouseButton::BUTTON_4_DOWN, RawMouseButton::BUTTON_5_DOWN, RawMouseButton::WHEEL,
    RawMouseButton::HWHEEL};

// The decisions in the order they were queued, and how many were queued since the program
// started; both guarded by queueMutex.
std::deque<MouseDecisionRecord> queuedDecisions;
std::mutex queueMutex;
uint64_t recordsQueued = 0;

bool standsFor(const MouseDecisionRecord& record, uint16_t message) {
    return convertRawInputMouseClickToHookFormat(record.buttonFlags) == message;
}

// Caller holds the lock.
void pushRecord(uint16_t buttonFlags, int32_t mouse, bool block, int64_t now) {
    auto& queue = queuedDecisions;
    // Records nobody looked up (the hook passes some events without asking) go as they age.
    while (!queue.empty() && queue.front().timeMs < now - RECORD_LIFETIME_MS) {
        queue.pop_front();
    }
    queue.push_back(MouseDecisionRecord{buttonFlags, mouse, block, now});
    ++recordsQueued;
}

}  // namespace

void queueMouseDecision(uint16_t buttonFlags, int32_t mouse, bool block, int64_t now) {
    std::lock_guard<std::mutex> lock(queueMutex);
    pushRecord(buttonFlags, mouse, block, now);
}

void queueMouseDecisions(uint16_t buttonFlags, int32_t mouse, bool block, int64_t now) {
    if (buttonFlags == 0) {
        return;
    }
    std::lock_guard<std::mutex> lock(queueMutex);
    for (const uint16_t flag : LOOKED_UP_FLAGS) {
        if ((buttonFlags & flag) != 0) {
            pushRecord(flag, mouse, block, now);
        }
    }
}

std::optional<bool> takeMouseDecision(uintptr_t hookMessage, int64_t now) {
    std::lock_guard<std::mutex> lock(queueMutex);
    auto& queue = queuedDecisions;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [now](const MouseDecisionRecord& record) {
                                   return record.timeMs < now - RECORD_LIFETIME_MS;
                               }),
                queue.end());
    const uint16_t message = static_cast<uint16_t>(hookMessage & 0xFFFF);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (standsFor(*it, message)) {
            const bool block = it->decision;
            queue.erase(queue.begin(), it + 1);
            return block;
        }
    }
    return std::nullopt;
}

uint64_t mouseDecisionMark() {
    std::lock_guard<std::mutex> lock(queueMutex);
    return recordsQueued;
}

std::optional<bool> takeMouseDecisionQueuedSince(uint64_t mark, uintptr_t hookMessage) {
    std::lock_guard<std::mutex> lock(queueMutex);
    auto& queue = queuedDecisions;
    // Records are only ever added at the back: the newest ones are the last.
    const uint64_t since = std::min<uint64_t>(recordsQueued - mark, queue.size());
    const uint16_t message = static_cast<uint16_t>(hookMessage & 0xFFFF);
    for (auto it = queue.end() - static_cast<std::ptrdiff_t>(since); it != queue.end(); ++it) {
        if (standsFor(*it, message)) {
            const bool block = it->decision;
            queue.erase(it);
            return block;
        }
    }
    return std::nullopt;
}

void clearMouseDecisions() {
    std::lock_guard<std::mutex> lock(queueMutex);
    queuedDecisions.clear();
}

size_t queuedMouseDecisionCount() {
    std::lock_guard<std::mutex> lock(queueMutex);
    return queuedDecisions.size();
}
