// The answer to the keyboard-hook library's question, fed by raw input of two and three
// keyboards through the raw-input seam.
#include <gtest/gtest.h>

#include <algorithm>

#include "input/hooks/key_query.h"
#include "state/log_messages.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"

namespace {

constexpr uint32_t PRESS = 0x00000001;    // repeat count 1
constexpr uint32_t RELEASE = 0xC0000001;  // transition and previous state set

class KeyQuery : public KeyboardStateTest {
  protected:
    // Keyboard A types first and is paired with mouse 0, keyboard B with mouse 1.
    void SetUp() override {
        KeyboardStateTest::SetUp();
        registerKeyboards({&kb::A, &kb::B});
        ASSERT_EQ(keyboardCount, 2);
        ASSERT_EQ(keyboardAssignedToMouse[0], 0);
        ASSERT_EQ(keyboardAssignedToMouse[1], 1);
        services.clock += 1000;
    }
    void queue(uint16_t vk, int32_t decision, int64_t age) {
        std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
        keyDecisionBuffer.push_back({vk, decision, services.clock - age});
    }
};

// The application asks only once it takes the key from its queue, which a busy machine delays:
// a swallow decision still answers a question that comes long after it; a decision past its
// lifetime is dropped, and with no raw input arriving within 50 ms the key passes.
TEST_F(KeyQuery, ADecisionAnswersItsQuestionWithinItsLifetime) {
    struct Case {
        const char* name;
        int32_t decision;
        int64_t age;
        int answer;
    };
    const Case cases[] = {
        {.name = "swallow, 50 ms old", .decision = 1, .age = 50, .answer = 1},
        {.name = "swallow asked late on a busy machine", .decision = 1, .age = 400, .answer = 1},
        {.name = "swallow at its lifetime",
         .decision = 1,
         .age = SWALLOW_DECISION_LIFETIME_MS,
         .answer = 1},
        {.name = "swallow past its lifetime",
         .decision = 1,
         .age = SWALLOW_DECISION_LIFETIME_MS + 1,
         .answer = 0},
    };
    services.clockStepPerRead = 1;  // a pull finds no raw input and ends after 50 ms
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.clock += 1000;  // longer apart than the repeat rule
        queue(kb::VK_A, c.decision, c.age);
        EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), c.answer);
        EXPECT_TRUE(keyDecisionBuffer.empty());
    }
}

// A stale pass decision must not answer a later press of the same key that is to be swallowed.
TEST_F(KeyQuery, APassDecisionPastItsLifetimeGivesWayToTheNextOne) {
    queue(kb::VK_A, 0, PASS_DECISION_LIFETIME_MS + 1);
    queue(kb::VK_A, 1, 0);
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 1);
    EXPECT_TRUE(keyDecisionBuffer.empty());
}

TEST_F(KeyQuery, TheSameKeyAskedAgainWithin49MsPasses) {
    queue(kb::VK_A, 1, 0);
    queue(kb::VK_A, 1, 0);
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 1);
    services.clock += 49;
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 0);  // the re-sent copy
    services.clock += 1;
    queue(kb::VK_A, 1, 0);
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 1);  // 50 ms later: asked anew
}

TEST_F(KeyQuery, AFoundDecisionTakesEveryDecisionQueuedBeforeIt) {
    queue(0x42, 1, 10);
    queue(kb::VK_A, 0, 5);
    queue(0x43, 1, 0);
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 0);
    ASSERT_EQ(keyDecisionBuffer.size(), 1u);
    EXPECT_EQ(keyDecisionBuffer.front().virtualKeyCode, 0x43);
}

TEST_F(KeyQuery, ReleasesIgnoredKeysAndASingleKeyboardAlwaysPass) {
    queue(kb::VK_A, 1, 0);
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, RELEASE), 0);
    queue(kb::VK_VOLUME_UP, 1, 0);
    EXPECT_EQ(answerKeyHookQuery(kb::VK_VOLUME_UP, PRESS), 0);
    keyboardCount = 1;
    mixedKeyboardActions = true;
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 0);
}

TEST_F(KeyQuery, EveryQuestionShowsTheLibraryIsAlive) {
    lowLevelKeyHookEventsWithoutDllHookEvent = 7;
    answerKeyHookQuery(kb::VK_A, RELEASE);
    EXPECT_EQ(lowLevelKeyHookEventsWithoutDllHookEvent, 0);
}

TEST_F(KeyQuery, MixedTypingSwallowsEveryKeyDown) {
    mixedKeyboardActions = true;
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 1);
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 1);
}

TEST_F(KeyQuery, LockKeysAreNeverSwallowedButTheirDecisionIsConsumed) {
    queue(kb::VK_CAPITAL, 1, 0);
    EXPECT_EQ(answerKeyHookQuery(kb::VK_CAPITAL, PRESS), 0);
    EXPECT_TRUE(keyDecisionBuffer.empty());
}

TEST_F(KeyQuery, AQuestionBeforeItsRawInputProcessesThePendingRecords) {
    services.pending.push_back(raw::key(raw::Device{nullptr, ""}, kb::VK_A, true));  // injected
    services.pending.push_back(raw::key(kb::B, 0x42, false));
    services.pending.push_back(raw::key(kb::B, kb::VK_A, true));
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 1);
    EXPECT_TRUE(services.pending.empty());
    EXPECT_EQ(currentKeyboard, 1);
}

TEST_F(KeyQuery, WithoutRawInputWithin50MsTheKeyPasses) {
    services.clockStepPerRead = 1;
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 0);
}

TEST_F(KeyQuery, AClockSetBackDuringThePullEndsThePullWithinItsLimit) {
    services.clockStepPerRead = 1;
    services.jumpAtRead = services.clockReads + 2;  // the pull's first reading is taken
    services.jumpBy = -3'600'000;
    const int64_t readsBefore = services.clockReads;
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 0);
    // One reading per empty look at the queue, one millisecond apart: about 50 of them.
    EXPECT_LE(services.clockReads - readsBefore, 60);
}

TEST_F(KeyQuery, ThePullTakesOnlyTheDecisionItAnswers) {
    services.pending.push_back(raw::key(kb::B, 0x42, true));
    services.pending.push_back(raw::key(kb::B, kb::VK_A, true));
    answerKeyHookQuery(kb::VK_A, PRESS);
    EXPECT_TRUE(services.pending.empty());
    // The question for B's first key, on its way through another application, still finds it.
    ASSERT_EQ(keyDecisionBuffer.size(), 1u);
    EXPECT_EQ(keyDecisionBuffer.front().virtualKeyCode, 0x42);
}

}  // namespace

// Keyboard B types after A: its key is redirected to mouse 1's window. The copy goes out only
// once that window is in front and the question of the original key (in the application that
// had it) has had its answer, so that the copy's own question cannot take it.
class RedirectMoment : public KeyQuery {
  protected:
    struct Question {
        int atStep = 0;  // the wait step at which the application asks
        int answer = -1;
        size_t sentBefore = 0;  // copies sent when it was answered
    };
    // Asks the question of the original key at the given wait step.
    void askAtStep(Question& question, uint16_t vk) {
        services.onServe = [this, &question, vk](int step) {
            if (step == question.atStep) {
                question.sentBefore = services.sent.size();
                question.answer = answerKeyHookQuery(vk, PRESS);
            }
        };
    }
    // From a fresh start, B's key is pressed; its window comes in front at one wait step and the
    // application that had the key asks at another.
    bool pressWith(int frontAtStep, Question& question) {
        SetUp();
        services.frontAfterServes = frontAtStep;
        askAtStep(question, kb::VK_RIGHT);
        return kb::down(kb::B, kb::VK_RIGHT, 0x4D, true);
    }
    bool heldDecisionLeft() const {
        for (const KeyboardDecisionRecord& record : keyDecisionBuffer) {
            if (record.held) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(RedirectMoment, TheCopyWaitsForItsWindowAndForTheOriginalsAnswer) {
    struct Case {
        const char* name;
        int frontAtStep;
        int questionAtStep;
    };
    const Case cases[] = {
        {.name = "the question first", .frontAtStep = 30, .questionAtStep = 5},
        {.name = "the window first", .frontAtStep = 5, .questionAtStep = 30},
        // Bringing a window forward can take far longer than a decision's 50 ms lifetime.
        {.name = "a question 200 ms late", .frontAtStep = 1, .questionAtStep = 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Question question{.atStep = c.questionAtStep};
        EXPECT_TRUE(pressWith(c.frontAtStep, question));
        EXPECT_EQ(question.answer, 1);  // the original is swallowed where it was
        EXPECT_EQ(question.sentBefore, 0u);
        ASSERT_EQ(services.sent.size(), 1u);
        EXPECT_EQ(services.sent.back().back().virtualKey, kb::VK_RIGHT);
        EXPECT_GE(services.served, std::max(c.frontAtStep, c.questionAtStep));
        EXPECT_EQ(services.front, window1);
        EXPECT_TRUE(services.warnings.empty());
        // The copy's question, later than the repeat rule's 49 ms, finds no decision to take.
        services.clock += 100;
        services.clockStepPerRead = 1;  // the pull finds no raw input and ends after 50 ms
        EXPECT_EQ(answerKeyHookQuery(kb::VK_RIGHT, PRESS), 0);
    }
}

TEST_F(RedirectMoment, AtTheLimitTheCopyGoesAndTheWaitIsLogged) {
    struct Case {
        const char* name;
        int frontAtStep;
        int questionAtStep;
        const char* logged;
        int64_t waited;
    };
    const Case cases[] = {
        {.name = "no question",
         .frontAtStep = 1,
         .questionAtStep = -1,
         .logged = LOG_REDIRECT_UNASKED,
         .waited = 1 + REDIRECT_QUESTION_WAIT_MS},
        {.name = "the window never in front",
         .frontAtStep = 100000,
         .questionAtStep = 1,
         .logged = LOG_REDIRECT_NOT_IN_FRONT,
         .waited = REDIRECT_WAIT_LIMIT_MS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Question question{.atStep = c.questionAtStep};
        EXPECT_TRUE(pressWith(c.frontAtStep, question));
        EXPECT_EQ(services.sent.size(), 1u);
        EXPECT_GT(services.served, c.waited);  // wait steps of 1 ms
        EXPECT_LE(services.served, c.waited + 10);
        ASSERT_EQ(services.warnings.size(), 1u);
        EXPECT_EQ(services.warnings.front(), c.logged);
        // A question that did not come in time does not leave a decision for the copy's.
        EXPECT_FALSE(heldDecisionLeft());
    }
}

TEST_F(RedirectMoment, AQuestionThatPullsTheKeyIsAnsweredBeforeTheWindowComes) {
    services.frontAfterServes = 20;
    services.pending.push_back(raw::key(kb::B, kb::VK_RIGHT, true));
    EXPECT_EQ(answerKeyHookQuery(kb::VK_RIGHT, PRESS), 1);
    const auto answered = std::find(services.calls.begin(), services.calls.end(), "answerNow 1");
    ASSERT_NE(answered, services.calls.end());
    EXPECT_EQ(services.sent.size(), 1u);
    EXPECT_GE(services.served, 20);  // the copy still waited for its window
    EXPECT_TRUE(keyDecisionBuffer.empty());
    EXPECT_TRUE(services.warnings.empty());
}
