// Which of the library's questions are answered from the decisions, and the waiting budget of
// pulls that find nothing.
#include <gtest/gtest.h>

#include "input/hooks/question_admission.h"

namespace {

// OWN stands for the thread doing the asking, since every row gets it as ownThread. APPLICATION
// stands for some other thread.
constexpr uint32_t OWN = 0x4B1;
constexpr uint32_t APPLICATION = 0xA0;

// One admission case: how the question was delivered, which thread it names, whether that thread
// has a message queue, and whether questionAdmitted must accept it.
struct AdmissionRow {
    const char* name;
    QuestionDelivery delivery;
    uint32_t named;
    bool hasQueue;
    bool admitted;
};

// The rows admit only a question that was sent and waited on, or this thread's own call, and only
// when the named thread has a queue. An own call must also name OWN. A notification or a posted
// question is refused even when its thread has a queue.
TEST(QuestionAdmission, OnlyAQuestionWhoseSenderWaitsAndCouldAskCounts) {
    const AdmissionRow rows[] = {
        {"an application's question", QuestionDelivery::SentAndWaiting, APPLICATION, true, true},
        {"naming a thread without a queue", QuestionDelivery::SentAndWaiting, APPLICATION, false,
         false},
        {"naming no thread", QuestionDelivery::SentAndWaiting, 0, false, false},
        {"the hook run here, in the context of its call", QuestionDelivery::SentAndWaiting, OWN,
         true, true},
        {"the hook run here for the other bitness", QuestionDelivery::OwnCall, OWN, true, true},
        {"this thread's own call naming another", QuestionDelivery::OwnCall, APPLICATION, true,
         false},
        {"a notification", QuestionDelivery::SentWithoutWaiting, APPLICATION, true, false},
        {"posted", QuestionDelivery::Posted, APPLICATION, true, false},
    };
    for (const AdmissionRow& row : rows) {
        QuestionFacts facts;
        facts.delivery = row.delivery;
        facts.namedThread = row.named;
        facts.ownThread = OWN;
        facts.namedThreadHasQueue = row.hasQueue;
        // The row's name is streamed into the failure, so a broken case names itself.
        EXPECT_EQ(questionAdmitted(facts), row.admitted) << row.name;
    }
}

// Each pullWaitLimitMs call starts a pull, and pullWaitedInVain or pullFoundItsKey ends one. Waits
// spent in vain are charged to PULL_WAIT_BUDGET_MS for each PULL_BUDGET_PERIOD_MS.
TEST(QuestionAdmission, PullsThatFindNothingShareASmallBudgetOfWaiting) {
    // The pull state is shared by all tests, so it is reset before the test and again after it.
    forgetPullWaits();
    constexpr int64_t FULL = 50;
    int64_t now = 1'000'000;
    EXPECT_EQ(pullWaitLimitMs(FULL, now), FULL);
    pullWaitedInVain(51, now);
    // A pull that waited 51 ms in vain leaves PULL_WAIT_BUDGET_MS - 51, and the next limit is that
    // rest.
    EXPECT_EQ(pullWaitLimitMs(FULL, now + 60), PULL_WAIT_BUDGET_MS - 51);
    pullWaitedInVain(PULL_WAIT_BUDGET_MS - 51 + 1, now + 60);
    EXPECT_EQ(pullWaitLimitMs(FULL, now + 120), 0) << "a flood waits no more";
    now += PULL_BUDGET_PERIOD_MS;
    EXPECT_EQ(pullWaitLimitMs(FULL, now), FULL) << "a new period";
    EXPECT_EQ(pullWaitLimitMs(FULL, now - 5000), FULL) << "a clock set back starts one too";
    // These end the three pulls started at the three checks above, so none stays open.
    for (int pull = 0; pull < 3; ++pull) {
        pullFoundItsKey();
    }
    forgetPullWaits();
}

// Questions sent from several threads at once are answered one inside the other's wait: the
// nested pulls share what the outer ones may still wait, and a pull that ends gives its share
// back.
TEST(QuestionAdmission, PullsNestedInOneAnothersWaitShareTheBudget) {
    forgetPullWaits();
    constexpr int64_t FULL = 50;
    const int64_t now = 1'000'000;
    EXPECT_EQ(pullWaitLimitMs(FULL, now), FULL);
    // The first open pull still holds FULL, so a nested one gets only the rest of the budget, and
    // a third gets nothing.
    EXPECT_EQ(pullWaitLimitMs(FULL, now + 1), PULL_WAIT_BUDGET_MS - FULL);
    EXPECT_EQ(pullWaitLimitMs(FULL, now + 2), 0) << "a third one inside waits no more";
    pullWaitedInVain(0, now + 2);
    pullFoundItsKey();
    EXPECT_EQ(pullWaitLimitMs(FULL, now + 3), PULL_WAIT_BUDGET_MS - FULL)
        << "the one that found its key gave its share back";
    pullFoundItsKey();
    pullWaitedInVain(FULL + 1, now + 60);
    // The 51 ms wasted at now + 60 reduce the rest to PULL_WAIT_BUDGET_MS - 51.
    EXPECT_EQ(pullWaitLimitMs(FULL, now + 61), PULL_WAIT_BUDGET_MS - FULL - 1);
    pullFoundItsKey();
    forgetPullWaits();
}

}  // namespace
