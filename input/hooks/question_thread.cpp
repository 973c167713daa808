// Which application a keyboard-hook library's question speaks for; see question_thread.h.
#include "input/hooks/question_thread.h"

#include <mutex>
#include <vector>

#include "state/globals.h"

namespace {

// The threads the waiting decisions for the key were made for, in the order they were made.
std::vector<uint32_t> threadsDecidedFor(uint16_t virtualKey) {
    std::vector<uint32_t> threads;
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    for (const KeyboardDecisionRecord& record : keyDecisionBuffer) {
        if (record.virtualKeyCode != virtualKey) {
            continue;
        }
        for (const uint32_t thread : {record.thread, record.otherThread}) {
            if (thread != 0) {
                threads.push_back(thread);
            }
        }
    }
    return threads;
}

uint32_t threadOfTheOtherBitness(uint16_t virtualKey, KeyboardInputServices& services) {
    // The system is asked outside the queue's lock.
    for (const uint32_t thread : threadsDecidedFor(virtualKey)) {
        if (services.threadOfOtherBitness(thread)) {
            return thread;
        }
    }
    const uint32_t focus = services.keyboardFocusThread();
    return focus != 0 && services.threadOfOtherBitness(focus) ? focus : 0;
}

}  // namespace

KeyHookQuestion resolveQuestionThread(const KeyHookQuestion& question,
                                      KeyboardInputServices& services) {
    if (question.thread != services.answeringThread()) {
        return question;
    }
    KeyHookQuestion resolved = question;
    resolved.thread = threadOfTheOtherBitness(question.virtualKey, services);
    return resolved;
}
