// Which of the library's questions are answered; see question_admission.h. Keyboard-input thread.
#include "input/hooks/question_admission.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "input/hooks/key_query.h"

namespace {

// The current period's start and what its pulls waited in vain (ms of the services' clock).
// Keyboard-input thread only.
int64_t periodStartMs = 0;
int64_t waitedInVainMs = 0;
bool periodStarted = false;
// What each pull in progress may wait, innermost last. A question sent while a pull waits is
// answered inside that wait, and its own pull shares what the outer ones may still wait: else
// questions sent from several threads at once would each wait the whole budget, one inside the
// other, and hold an application's question, answered inside them, past the library's limit.
// Only the pulls change it; each ends its own.
std::vector<int64_t> pullsInProgress;

void endPull() {
    if (!pullsInProgress.empty()) {
        pullsInProgress.pop_back();
    }
}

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
    const int64_t inProgress =
        std::accumulate(pullsInProgress.begin(), pullsInProgress.end(), int64_t{0});
    const int64_t limit =
        std::clamp<int64_t>(PULL_WAIT_BUDGET_MS - waitedInVainMs - inProgress, 0, fullLimitMs);
    pullsInProgress.push_back(limit);
    return limit;
}

void pullFoundItsKey() {
    endPull();
}

void pullWaitedInVain(int64_t waitedMs, int64_t nowMs) {
    endPull();
    startPeriodIfDue(nowMs);
    waitedInVainMs += std::max<int64_t>(waitedMs, 0);
}

void forgetPullWaits() {
    periodStarted = false;
    waitedInVainMs = 0;
}
