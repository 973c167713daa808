// The answer to the keyboard-hook library's question whether to swallow a key. The question
// itself shows that the library's hook is alive. Keyboard-input thread.
#include "input/hooks/key_query.h"

#include <atomic>
#include <cstdint>
#include <optional>

#include "input/hooks/question_admission.h"
#include "input/hooks/question_thread.h"
#include "input/multi_keyboard/key_decision_queue.h"
#include "input/multi_keyboard/key_decisions.h"
#include "input/multi_keyboard/key_path.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "state/globals.h"
#include "support/input_predicates.h"

namespace {

constexpr int64_t REPEAT_PASS_MS = 49;
constexpr int64_t PULL_LIMIT_MS = 50;

// The last key-down asked about, by whom and when (ms of the services' clock): its auto-repeats
// within REPEAT_PASS_MS pass without a pull when no decision waits for them.
std::atomic<bool> lastKeyPressedState{false};
std::atomic<uint16_t> lastVirtualKeyCode{0};
std::atomic<uint32_t> lastKeyPressedThread{0};
std::atomic<int64_t> lastKeyPressedTime{-1};

// Raw input of the key may still wait in the queue: the key path decides what arrives for up to
// 50 ms, less when pulls that found nothing used up their share.
int pullDecision(uint32_t thread, uint16_t vk, KeyboardInputServices& services) {
    const int64_t startMs = services.nowMs();
    const int64_t limit = pullWaitLimitMs(PULL_LIMIT_MS, services.nowMs());
    const PulledAnswer pulled = pullAnswer(thread, vk, startMs, limit, services);
    if (!pulled.answer) {
        pullWaitedInVain(pulled.waitedMs, services.nowMs());
        return 0;
    }
    pullFoundItsKey();
    return *pulled.answer;
}

bool repeatOfLastQuestion(uint32_t thread, uint16_t vk, int64_t now) {
    return lastKeyPressedState && vk == lastVirtualKeyCode && thread == lastKeyPressedThread &&
           now - lastKeyPressedTime <= REPEAT_PASS_MS;
}

int decideQuestion(const KeyHookQuestion& question) {
    const uint16_t vk = question.virtualKey;
    if (keyboardCount < 2 || (question.keystrokeFlags & KEY_RELEASE_FLAG) != 0 ||
        ignoreThisKey(vk)) {
        return 0;
    }
    if (mixedKeyboardActions) {
        return 1;
    }
    KeyboardInputServices& services = keyboardInputServices();
    const int64_t now = services.nowMs();
    // Every question takes its own decision, a repeat's too, so none is left for a later one.
    const std::optional<KeyboardDecisionRecord> decision = takeDecision(question.thread, vk, now);
    const bool repeat = repeatOfLastQuestion(question.thread, vk, now);
    if (!repeat) {
        lastKeyPressedState = true;
        lastVirtualKeyCode = vk;
        lastKeyPressedThread = question.thread;
        lastKeyPressedTime = now;
    }
    if (isLockKey(vk)) {
        return 0;
    }
    if (decision) {
        sendIfFollowing(decision, question.thread, services);
        return decision->decision != 0 ? 1 : 0;
    }
    if (repeat) {
        return 0;
    }
    return pullDecision(question.thread, vk, services);
}

}  // namespace

int answerKeyHookQuery(const KeyHookQuestion& question) {
    lowLevelKeyHookEventsWithoutDllHookEvent = 0;
    const int answer = decideQuestion(resolveQuestionThread(question, keyboardInputServices()));
    // Copies queued while answering go once the application has its answer: it must not wait
    // for their windows, and its next key may be one of those that follow them.
    sendCopiesQueuedWhileAnswering(answer, keyboardInputServices());
    return answer;
}

void forgetLastQueriedKey() {
    lastKeyPressedState = false;
    lastVirtualKeyCode = 0;
    lastKeyPressedThread = 0;
    lastKeyPressedTime = -1;
}
