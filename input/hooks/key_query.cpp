// The answer to the keyboard-hook library's question whether to swallow a key. The question
// itself shows that the library's hook is alive. Keyboard-input thread.
//
// Questions of different applications come in no set order, and an application without the
// library never asks: a decision is therefore kept for the thread that had the keyboard focus
// when its key was decided, and only that thread's question about that key takes it. One
// thread asks about its keys in the order it takes them from its queue.
#include "input/hooks/key_query.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>

#include "input/hooks/question_admission.h"
#include "input/hooks/question_thread.h"
#include "input/multi_keyboard/key_decisions.h"
#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "support/input_predicates.h"
#include "support/time_and_text.h"
#include "support/windows_values.h"

namespace {

constexpr int64_t REPEAT_PASS_MS = 49;
constexpr int64_t PULL_LIMIT_MS = 50;
constexpr int32_t WAIT_STEP_MS = 1;

// The question the pull loop is answering (key 0: none), and its answer once a decision gave it
// (-1 until then). Keyboard-input thread only.
struct QuestionInHand {
    uint32_t thread = 0;
    uint16_t virtualKey = 0;
    int answer = -1;
};
QuestionInHand inHand;

// The last key-down asked about, by whom and when (ms of the services' clock): its auto-repeats
// within REPEAT_PASS_MS pass without a pull when no decision waits for them.
std::atomic<bool> lastKeyPressedState{false};
std::atomic<uint16_t> lastVirtualKeyCode{0};
std::atomic<uint32_t> lastKeyPressedThread{0};
std::atomic<int64_t> lastKeyPressedTime{-1};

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

// A decision made while no thread had the focus answers whoever asks first.
bool madeFor(const KeyboardDecisionRecord& record, uint32_t thread) {
    return record.thread == 0 || record.thread == thread ||
           (record.otherThread != 0 && record.otherThread == thread);
}

void dropAgedDecisions(int64_t now) {
    keyDecisionBuffer.erase(std::remove_if(keyDecisionBuffer.begin(), keyDecisionBuffer.end(),
                                           [now](const KeyboardDecisionRecord& record) {
                                               return agedOut(record, now);
                                           }),
                            keyDecisionBuffer.end());
}

// Drops decisions older than their lifetime, then takes the thread's first decision for the key
// together with the thread's decisions queued before it: the thread asks in order, so those were
// never asked about. Other threads' decisions stay for their own questions.
std::optional<KeyboardDecisionRecord> takeDecision(uint32_t thread, uint16_t vk, int64_t now) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    dropAgedDecisions(now);
    const auto forKey = [thread, vk](const KeyboardDecisionRecord& record) {
        return record.virtualKeyCode == vk && madeFor(record, thread);
    };
    const auto first = std::find_if(keyDecisionBuffer.begin(), keyDecisionBuffer.end(), forKey);
    if (first == keyDecisionBuffer.end()) {
        return std::nullopt;
    }
    // A key read while the focus moved may have gone to this thread or the other one; a key sent
    // here certainly came. The certain one answers first: the copy of a key read while the focus
    // moved comes here while that key itself went to the other thread.
    auto found = std::find_if(first, keyDecisionBuffer.end(),
                              [&forKey, thread](const KeyboardDecisionRecord& record) {
                                  return forKey(record) && record.otherThread != thread;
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
            return madeFor(record, thread) && record.otherThread == 0 && !copysPass(record);
        });
    keyDecisionBuffer.erase(unasked, before);
    return decision;
}

// Takes the decision just queued for the pulled key: the pull answers with it now, although the
// focus had moved to another thread when it was decided.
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

bool follows(const KeyboardDecisionRecord& record) {
    return record.decision != 0 && record.keyboard >= 0;
}

// A following key is swallowed where it is and goes again behind its keyboard's copies now that
// its application has shown it asks.
void sendIfFollowing(const std::optional<KeyboardDecisionRecord>& decision,
                     KeyboardInputServices& services) {
    if (decision && follows(*decision)) {
        // The application is told first: it must not wait while the keys before this one go,
        // since one of them may be its own next key.
        services.answerQuestionNow(1);
        sendFollowingKey(*decision, services);
    }
}

// The pull loop's question for the time of one pull; a question answered while waiting nests its
// own.
class QuestionInPull {
  public:
    QuestionInPull(uint32_t thread, uint16_t vk) : outer_(inHand) {
        inHand = QuestionInHand{thread, vk, -1};
    }
    ~QuestionInPull() { inHand = outer_; }
    QuestionInPull(const QuestionInPull&) = delete;
    QuestionInPull& operator=(const QuestionInPull&) = delete;

  private:
    QuestionInHand outer_;
};

// Decides one keyboard record taken from the queue. When the decision answers the question in
// hand, the answer is kept for it (and given at once with replyNow, for a question whose pull
// waits further up). The asked key's own decision answers even when the focus had moved to
// another thread when it was decided.
void decideRecord(const RawInputRecord& record, bool replyNow, KeyboardInputServices& services) {
    // A record without a device (injected, a sent copy's too) is only told apart as such.
    const bool redirected = processRawKeyboardInput(record);
    if (record.device == nullptr || inHand.virtualKey == 0 || inHand.answer >= 0) {
        return;
    }
    std::optional<KeyboardDecisionRecord> decision =
        takeDecision(inHand.thread, inHand.virtualKey, services.nowMs());
    if (decision) {
        inHand.answer = decision->decision != 0 ? 1 : 0;
    } else if (record.keyboard.virtualKey == inHand.virtualKey) {
        decision = takeNewestDecision(inHand.virtualKey);
        inHand.answer = redirected ? 1 : 0;
    } else {
        return;
    }
    if (replyNow) {
        services.answerQuestionNow(inHand.answer);
    }
    sendIfFollowing(decision, services);
}

// Raw input of the key may still wait in the queue: process what arrives for up to 50 ms. The
// time passed counts only forward steps of the clock, so a clock set back cannot hold the asking
// application longer.
int pullDecision(uint32_t thread, uint16_t vk, KeyboardInputServices& services) {
    const QuestionInPull question(thread, vk);
    ElapsedTime elapsed(services.nowMs());
    const int64_t limit = pullWaitLimitMs(PULL_LIMIT_MS, services.nowMs());
    for (;;) {
        const std::optional<RawInputRecord> record = services.takePendingKeyboardInput();
        if (!record) {
            const int64_t waited = elapsed.advance(services.nowMs());
            if (waited > limit) {
                pullWaitedInVain(waited, services.nowMs());
                return 0;
            }
            continue;
        }
        decideRecord(*record, false, services);
        if (inHand.answer >= 0) {
            pullFoundItsKey();
            return inHand.answer;
        }
    }
}

bool repeatOfLastQuestion(uint32_t thread, uint16_t vk, int64_t now) {
    return lastKeyPressedState && vk == lastVirtualKeyCode && thread == lastKeyPressedThread &&
           now - lastKeyPressedTime <= REPEAT_PASS_MS;
}

}  // namespace

namespace {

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
        sendIfFollowing(decision, services);
        return decision->decision != 0 ? 1 : 0;
    }
    if (repeat) {
        return 0;
    }
    return pullDecision(question.thread, vk, services);
}

}  // namespace

bool questionInHand() {
    return inHand.virtualKey != 0;
}

int answerKeyHookQuery(const KeyHookQuestion& question) {
    lowLevelKeyHookEventsWithoutDllHookEvent = 0;
    const int answer = decideQuestion(resolveQuestionThread(question, keyboardInputServices()));
    // Copies queued while answering go once the application has its answer: it must not wait
    // for their windows, and its next key may be one of those that follow them.
    if (!questionInHand() && copiesWaitToGo()) {
        KeyboardInputServices& services = keyboardInputServices();
        services.answerQuestionNow(answer);
        sendQueuedCopies(services);
    }
    return answer;
}

void answerQuestionOfRedirectedKey(const KeyboardDecisionRecord& decided,
                                   KeyboardInputServices& services) {
    if (inHand.virtualKey != decided.virtualKeyCode || inHand.answer >= 0 ||
        !madeFor(decided, inHand.thread)) {
        return;
    }
    const uint16_t vk = decided.virtualKeyCode;
    takeDecision(inHand.thread, vk, services.nowMs());
    services.answerQuestionNow(1);
    inHand.answer = 1;
}

bool waitForRedirectWindow(WindowHandle target, int64_t queuedMs, KeyboardInputServices& services) {
    ElapsedTime elapsed(queuedMs);
    for (;;) {
        if (target == nullptr || services.keyboardFocusIn(target)) {
            return true;
        }
        if (elapsed.advance(services.nowMs()) > REDIRECT_WAIT_LIMIT_MS) {
            return false;
        }
        waitStep(services);
    }
}

void waitStep(KeyboardInputServices& services) {
    // Keys typed meanwhile are read as they come: the low-level hook takes a long silence of
    // raw input for its loss.
    decideQueuedKeys(services);
    services.serveQuestions(WAIT_STEP_MS);
}

void decideQueuedKeys(KeyboardInputServices& services) {
    while (const std::optional<RawInputRecord> record = services.takePendingKeyboardInput()) {
        decideRecord(*record, true, services);
    }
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
                   (madeFor(record, decided.thread) ||
                    (decided.otherThread != 0 && madeFor(record, decided.otherThread)));
        });
}

std::string redirectDroppedLine(uint16_t virtualKey) {
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", virtualKey);
    return std::string(LOG_REDIRECT_DROPPED_PREFIX) + code + LOG_REDIRECT_DROPPED_SUFFIX;
}

void forgetLastQueriedKey() {
    lastKeyPressedState = false;
    lastVirtualKeyCode = 0;
    lastKeyPressedThread = 0;
    lastKeyPressedTime = -1;
}
