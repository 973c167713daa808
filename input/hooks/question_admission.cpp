// Which of the library's questions are answered; see question_admission.h. Keyboard-input thread.
#include "input/hooks/question_admission.h"

#include <algorithm>

#include "input/hooks/key_query.h"

namespace {

// The current period's start and what its pulls waited in vain (ms of the services' clock).
// Keyboard-input thread only.
int64_t periodStartMs = 0;
int64_t waitedInVainMs = 0;
bool periodStarted = false;

void startPeriodIfDue(int64_t nowMs) {
    if (!periodStarted || nowMs < periodStartMs || nowMs - periodStartMs >= PULL_BUDGET_PERIOD_MS) {
        periodStarted = true;
        periodStartMs = nowMs;
        waitedInVainMs = 0;
    }
}

}  // namespace

bool questionAdmitted(const QuestionFacts& facts) {
    switch (facts.delivery) {
        case QuestionDelivery::OwnCall:
            return facts.namedThread == facts.ownThread;
        case QuestionDelivery::SentAndWaiting:
            // The hook run here for a program of the other bitness may look sent too: Windows
            // delivers the hook's call to this thread as a sent message, and the hook's own
            // question inside it is answered in that message's context.
            return facts.namedThread == facts.ownThread || facts.namedThreadHasQueue;
        case QuestionDelivery::SentWithoutWaiting:
        case QuestionDelivery::Posted:
            return false;
    }
    return false;
}

int answerAdmittedQuestion(const KeyHookQuestion& question, const QuestionFacts& facts) {
    return questionAdmitted(facts) ? answerKeyHookQuery(question) : 0;
}

int64_t pullWaitLimitMs(int64_t fullLimitMs, int64_t nowMs) {
    startPeriodIfDue(nowMs);
    return std::clamp<int64_t>(PULL_WAIT_BUDGET_MS - waitedInVainMs, 0, fullLimitMs);
}

void pullWaitedInVain(int64_t waitedMs, int64_t nowMs) {
    startPeriodIfDue(nowMs);
    waitedInVainMs += std::max<int64_t>(waitedMs, 0);
}

void forgetPullWaits() {
    periodStarted = false;
    waitedInVainMs = 0;
}
