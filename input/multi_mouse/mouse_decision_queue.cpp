// The queue of raw-input decisions for the hook. Mouse-input thread.
#include "input/multi_mouse/mouse_decision_queue.h"

#include <algorithm>

#include "engine/globals.h"
#include "support/input_predicates.h"

namespace {

constexpr int64_t RECORD_LIFETIME_MS = 50;

}  // namespace

void queueMouseDecision(uint16_t buttonFlags, int32_t mouse, bool block, int64_t now) {
    std::lock_guard<std::mutex> lock(mouseDecisionBufferMutex);
    mouseDecisionBuffer.push_back(MouseDecisionRecord{buttonFlags, mouse, block, now});
}

std::optional<bool> takeMouseDecision(uintptr_t hookMessage, int64_t now) {
    std::lock_guard<std::mutex> lock(mouseDecisionBufferMutex);
    auto& queue = mouseDecisionBuffer;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [now](const MouseDecisionRecord& record) {
                                   return record.timeMs < now - RECORD_LIFETIME_MS;
                               }),
                queue.end());
    const uint16_t message = static_cast<uint16_t>(hookMessage & 0xFFFF);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (convertRawInputMouseClickToHookFormat(it->buttonFlags) == message) {
            const bool block = it->decision;
            queue.erase(queue.begin(), it + 1);
            return block;
        }
    }
    return std::nullopt;
}

void clearMouseDecisions() {
    std::lock_guard<std::mutex> lock(mouseDecisionBufferMutex);
    mouseDecisionBuffer.clear();
}
