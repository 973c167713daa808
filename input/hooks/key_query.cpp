// The answer to the keyboard-hook library's question whether to swallow a key. The question
// itself shows that the library's hook is alive. Keyboard-input thread.
#include "input/hooks/key_query.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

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

// The key whose question the pull loop is answering (0: none), and whether the redirect of that
// key answered it already. Keyboard-input thread only.
uint16_t keyInQuestion = 0;
bool questionAnswered = false;

// The last key-down asked about, and when (ms of the services' clock): its auto-repeats within
// REPEAT_PASS_MS pass.
std::atomic<bool> lastKeyPressedState{false};
std::atomic<uint16_t> lastVirtualKeyCode{0};
std::atomic<int64_t> lastKeyPressedTime{-1};

bool agedOut(const KeyboardDecisionRecord& record, int64_t now) {
    const int64_t lifetime =
        record.decision != 0 ? SWALLOW_DECISION_LIFETIME_MS : PASS_DECISION_LIFETIME_MS;
    return !record.held && record.timeMs < now - lifetime;
}

// Drops decisions older than their lifetime, then takes the first one for the key together with
// every decision queued before it.
std::optional<int32_t> takeDecision(uint16_t vk, int64_t now) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    keyDecisionBuffer.erase(std::remove_if(keyDecisionBuffer.begin(), keyDecisionBuffer.end(),
                                           [now](const KeyboardDecisionRecord& record) {
                                               return agedOut(record, now);
                                           }),
                            keyDecisionBuffer.end());
    const auto found = std::find_if(
        keyDecisionBuffer.begin(), keyDecisionBuffer.end(),
        [vk](const KeyboardDecisionRecord& record) { return record.virtualKeyCode == vk; });
    if (found == keyDecisionBuffer.end()) {
        return std::nullopt;
    }
    const int32_t decision = found->decision;
    keyDecisionBuffer.erase(keyDecisionBuffer.begin(), found + 1);
    return decision;
}

// Removes the one decision queued for the key while it was pulled: it is answered now and must
// not answer a later question. Every decision before it stays for the questions it belongs to.
void forgetPulledDecision(uint16_t vk) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    const auto found = std::find_if(
        keyDecisionBuffer.begin(), keyDecisionBuffer.end(),
        [vk](const KeyboardDecisionRecord& record) { return record.virtualKeyCode == vk; });
    if (found != keyDecisionBuffer.end()) {
        keyDecisionBuffer.erase(found);
    }
}

// The held decision of a redirected key; null when its question took it.
KeyboardDecisionRecord* heldDecision(uint16_t vk) {
    for (KeyboardDecisionRecord& record : keyDecisionBuffer) {
        if (record.held && record.virtualKeyCode == vk) {
            return &record;
        }
    }
    return nullptr;
}

bool decisionHeld(uint16_t vk) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    return heldDecision(vk) != nullptr;
}

// The held decision ages from now on, like any other.
void releaseDecision(uint16_t vk, int64_t now) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    if (KeyboardDecisionRecord* record = heldDecision(vk)) {
        record->held = false;
        record->timeMs = now;
    }
}

void forgetHeldDecision(uint16_t vk) {
    std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
    keyDecisionBuffer.erase(std::remove_if(keyDecisionBuffer.begin(), keyDecisionBuffer.end(),
                                           [vk](const KeyboardDecisionRecord& record) {
                                               return record.held && record.virtualKeyCode == vk;
                                           }),
                            keyDecisionBuffer.end());
}

// The pull loop's key for the time of one pull; a question answered while waiting nests its own.
class QuestionInPull {
  public:
    explicit QuestionInPull(uint16_t vk) : key_(keyInQuestion), answered_(questionAnswered) {
        keyInQuestion = vk;
        questionAnswered = false;
    }
    ~QuestionInPull() {
        keyInQuestion = key_;
        questionAnswered = answered_;
    }
    QuestionInPull(const QuestionInPull&) = delete;
    QuestionInPull& operator=(const QuestionInPull&) = delete;

  private:
    uint16_t key_;
    bool answered_;
};

// Raw input of the key may still wait in the queue: process what arrives for up to 50 ms. The
// time passed counts only forward steps of the clock, so a clock set back cannot hold the asking
// application longer.
int pullDecision(uint16_t vk, KeyboardInputServices& services) {
    const QuestionInPull question(vk);
    ElapsedTime elapsed(services.nowMs());
    for (;;) {
        const std::optional<RawInputRecord> record = services.takePendingKeyboardInput();
        if (!record) {
            if (elapsed.advance(services.nowMs()) > PULL_LIMIT_MS) {
                return 0;
            }
            continue;
        }
        if (record->device == nullptr) {
            continue;
        }
        const bool redirected = processRawKeyboardInput(*record);
        if (record->keyboard.virtualKey == vk) {
            if (questionAnswered) {
                return 1;  // the redirect answered and took its decision already
            }
            forgetPulledDecision(vk);
            return redirected ? 1 : 0;
        }
    }
}

}  // namespace

int answerKeyHookQuery(uint16_t vk, uint32_t keystrokeFlags) {
    lowLevelKeyHookEventsWithoutDllHookEvent = 0;
    if (keyboardCount < 2 || (keystrokeFlags & KEY_RELEASE_FLAG) != 0 || ignoreThisKey(vk)) {
        return 0;
    }
    if (mixedKeyboardActions) {
        return 1;
    }
    KeyboardInputServices& services = keyboardInputServices();
    const int64_t now = services.nowMs();
    if (lastKeyPressedState && vk == lastVirtualKeyCode &&
        now - lastKeyPressedTime <= REPEAT_PASS_MS) {
        return 0;
    }
    lastKeyPressedState = true;
    lastVirtualKeyCode = vk;
    lastKeyPressedTime = now;
    const std::optional<int32_t> decision = takeDecision(vk, now);
    if (isLockKey(vk)) {
        return 0;
    }
    if (decision) {
        return *decision != 0 ? 1 : 0;
    }
    return pullDecision(vk, services);
}

bool waitForRedirectMoment(uint16_t vk, WindowHandle target, KeyboardInputServices& services) {
    if (keyInQuestion == vk && !questionAnswered) {
        // The application asking about this key waits for the answer: give it now, not after the
        // window came forward.
        forgetHeldDecision(vk);
        services.answerQuestionNow(1);
        questionAnswered = true;
    } else if (keyInQuestion != 0) {
        // Inside the question of another key the asking application cannot ask about this one.
        releaseDecision(vk, services.nowMs());
    }
    ElapsedTime elapsed(services.nowMs());
    std::optional<ElapsedTime> inFrontFor;
    for (;;) {
        const int64_t now = services.nowMs();
        const bool inFront = target == nullptr || services.foregroundWindow() == target;
        if (inFront && !decisionHeld(vk)) {
            return true;
        }
        if (inFront && !inFrontFor) {
            inFrontFor.emplace(now);
        }
        // An application without the library (another bitness, a higher integrity level)
        // never asks: once the window is in front its question is waited for only briefly, so
        // such an application costs each redirected key a short pause, not a second.
        const bool unasked = inFrontFor && inFrontFor->advance(now) > REDIRECT_QUESTION_WAIT_MS;
        if (unasked || elapsed.advance(now) > REDIRECT_WAIT_LIMIT_MS) {
            // The copy's question must not take the decision of a question that never came.
            forgetHeldDecision(vk);
            services.logWarning(inFront ? LOG_REDIRECT_UNASKED : LOG_REDIRECT_NOT_IN_FRONT);
            return false;
        }
        services.serveQuestions(WAIT_STEP_MS);
    }
}

void forgetLastQueriedKey() {
    lastKeyPressedState = false;
    lastVirtualKeyCode = 0;
    lastKeyPressedTime = -1;
}
