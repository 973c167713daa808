// The answer to the keyboard-hook library's question, fed by raw input of two and three
// keyboards through the raw-input seam. Each window of the fake has a thread of its own.
#include <gtest/gtest.h>

#include <algorithm>

#include "input/hooks/key_query.h"
#include "input/multi_keyboard/key_decision_queue.h"
#include "input/multi_keyboard/key_path.h"
#include "input/multi_keyboard/keyboard_pairing.h"
#include "state/log_messages.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"

namespace {

constexpr uint32_t PRESS = 0x00000001;    // repeat count 1
constexpr uint32_t RELEASE = 0xC0000001;  // transition and previous state set

class KeyQuery : public KeyboardStateTest {
  protected:
    // Windows of two more applications, each with a thread of its own.
    WindowHandle windowX = reinterpret_cast<WindowHandle>(0xB0);
    WindowHandle windowY = reinterpret_cast<WindowHandle>(0xB1);

    // Keyboard A types first and is paired with mouse 0, keyboard B with mouse 1.
    void SetUp() override {
        KeyboardStateTest::SetUp();
        registerKeyboards({&kb::A, &kb::B});
        ASSERT_EQ(keyboardCount, 2);
        ASSERT_EQ(keyboardAssignedToMouse[0], 0);
        ASSERT_EQ(keyboardAssignedToMouse[1], 1);
        services.clock += 1000;
        std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
        keyDecisionBuffer.clear();
    }
    void queue(WindowHandle decidedFor, uint16_t vk, int32_t decision, int64_t age = 0) {
        queueKeyDecision(vk, decision, services.clock - age,
                         FakeKeyboardInputServices::threadOf(decidedFor));
    }
    size_t decisionsLeft() {
        std::lock_guard<std::mutex> lock(keyDecisionBufferMutex);
        return keyDecisionBuffer.size();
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
        {.name = "pass past its lifetime", .decision = 0, .age = 51, .answer = 0},
    };
    services.clockStepPerRead = 1;  // a pull finds no raw input and ends after 50 ms
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.clock += 1000;  // longer apart than the repeat rule
        queue(windowX, kb::VK_A, c.decision, c.age);
        EXPECT_EQ(askFrom(windowX, kb::VK_A), c.answer);
        EXPECT_EQ(decisionsLeft(), 0u);
    }
}

// Which question takes a decision. The decisions are queued in order, then the questions come in
// order; each row says what every question was answered and what was left.
TEST_F(KeyQuery, ADecisionAnswersOnlyTheQuestionOfItsOwnApplication) {
    struct Queued {
        WindowHandle decidedFor;
        uint16_t vk;
        int32_t decision;
        int64_t age;
        // Read while the focus moved from this thread: the key went here or to decidedFor.
        WindowHandle alsoFor = nullptr;
    };
    struct Asked {
        WindowHandle from;
        uint16_t vk;
        int64_t after;  // ms after the question before
        int answer;
    };
    struct Case {
        const char* name;
        std::vector<Queued> queued;
        std::vector<Asked> asked;
        size_t left;
    };
    const Case cases[] = {
        {.name = "an application that never asks keeps its decision from the next one's key",
         .queued = {{.decidedFor = windowX, .vk = kb::VK_A, .decision = 1, .age = 300},
                    {.decidedFor = windowY, .vk = kb::VK_A, .decision = 0, .age = 0}},
         .asked = {{.from = windowY, .vk = kb::VK_A, .after = 0, .answer = 0}},
         .left = 1},
        {.name = "two applications ask in the other order",
         .queued = {{.decidedFor = windowX, .vk = kb::VK_A, .decision = 1, .age = 10},
                    {.decidedFor = windowY, .vk = kb::VK_A, .decision = 0, .age = 0}},
         .asked = {{.from = windowY, .vk = kb::VK_A, .after = 0, .answer = 0},
                   {.from = windowX, .vk = kb::VK_A, .after = 100, .answer = 1}},
         .left = 0},
        {.name = "a question from a thread the key was not decided for",
         .queued = {{.decidedFor = windowX, .vk = kb::VK_A, .decision = 1, .age = 0}},
         .asked = {{.from = windowY, .vk = kb::VK_A, .after = 0, .answer = 0},
                   {.from = windowX, .vk = kb::VK_A, .after = 100, .answer = 1}},
         .left = 0},
        {.name = "auto-repeat: each repeat within 49 ms takes its own decision",
         .queued = {{.decidedFor = windowX, .vk = kb::VK_A, .decision = 0, .age = 2},
                    {.decidedFor = windowX, .vk = kb::VK_A, .decision = 0, .age = 1},
                    {.decidedFor = windowX, .vk = kb::VK_A, .decision = 1, .age = 0}},
         .asked = {{.from = windowX, .vk = kb::VK_A, .after = 0, .answer = 0},
                   {.from = windowX, .vk = kb::VK_A, .after = 20, .answer = 0},
                   {.from = windowX, .vk = kb::VK_A, .after = 20, .answer = 1}},
         .left = 0},
        {.name = "a decision found takes its thread's earlier ones, not another thread's",
         .queued = {{.decidedFor = windowX, .vk = 0x42, .decision = 1, .age = 10},
                    {.decidedFor = windowY, .vk = 0x43, .decision = 1, .age = 5},
                    {.decidedFor = windowX, .vk = kb::VK_A, .decision = 0, .age = 0}},
         .asked = {{.from = windowX, .vk = kb::VK_A, .after = 0, .answer = 0},
                   {.from = windowY, .vk = 0x43, .after = 100, .answer = 1}},
         .left = 0},
        {.name = "a key read while the focus left X: the copy sent to X answers X first",
         .queued =
             {{.decidedFor = windowY, .vk = kb::VK_A, .decision = 1, .age = 10, .alsoFor = windowX},
              {.decidedFor = windowX, .vk = kb::VK_A, .decision = 0, .age = 0}},
         .asked = {{.from = windowX, .vk = kb::VK_A, .after = 0, .answer = 0},
                   {.from = windowY, .vk = kb::VK_A, .after = 100, .answer = 1}},
         .left = 0},
        {.name = "a key read once the focus came to Y: the copy sent to Y answers Y first",
         .queued =
             {{.decidedFor = windowY, .vk = kb::VK_A, .decision = 1, .age = 10, .alsoFor = windowX},
              {.decidedFor = windowY, .vk = kb::VK_A, .decision = 0, .age = 0}},
         .asked = {{.from = windowY, .vk = kb::VK_A, .after = 0, .answer = 0},
                   {.from = windowX, .vk = kb::VK_A, .after = 100, .answer = 1}},
         .left = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const Queued& q : c.queued) {
            KeyboardDecisionRecord record{q.vk, q.decision, services.clock - q.age,
                                          FakeKeyboardInputServices::threadOf(q.decidedFor)};
            if (q.alsoFor != nullptr) {
                record.otherThread = FakeKeyboardInputServices::threadOf(q.alsoFor);
            }
            queueKeyDecision(record);
        }
        services.clockStepPerRead = 1;  // a pull finds no raw input and ends after 50 ms
        for (const Asked& a : c.asked) {
            services.clock += a.after;
            EXPECT_EQ(askFrom(a.from, a.vk), a.answer);
        }
        EXPECT_EQ(decisionsLeft(), c.left);
    }
}

TEST_F(KeyQuery, TheSameKeyAskedAgainWithin49MsWithoutADecisionPasses) {
    queue(windowX, kb::VK_A, 1);
    EXPECT_EQ(askFrom(windowX, kb::VK_A), 1);
    services.clock += 49;
    services.pending.push_back(raw::key(kb::B, kb::VK_A, true));  // would be redirected
    EXPECT_EQ(askFrom(windowX, kb::VK_A), 0);                     // no pull
    EXPECT_EQ(services.pending.size(), 1u);
}

TEST_F(KeyQuery, ReleasesIgnoredKeysAndASingleKeyboardAlwaysPass) {
    queue(windowX, kb::VK_A, 1);
    EXPECT_EQ(askFrom(windowX, kb::VK_A, RELEASE), 0);
    queue(windowX, kb::VK_VOLUME_UP, 1);
    EXPECT_EQ(askFrom(windowX, kb::VK_VOLUME_UP), 0);
    keyboardCount = 1;
    mixedKeyboardActions = true;
    EXPECT_EQ(askFrom(windowX, kb::VK_A), 0);
}

TEST_F(KeyQuery, EveryQuestionShowsTheLibraryIsAlive) {
    lowLevelKeyHookEventsWithoutDllHookEvent = 7;
    askFrom(windowX, kb::VK_A, RELEASE);
    EXPECT_EQ(lowLevelKeyHookEventsWithoutDllHookEvent, 0);
}

TEST_F(KeyQuery, MixedTypingSwallowsEveryKeyDown) {
    mixedKeyboardActions = true;
    EXPECT_EQ(askFrom(windowX, kb::VK_A), 1);
    EXPECT_EQ(askFrom(windowY, kb::VK_A), 1);
}

TEST_F(KeyQuery, LockKeysAreNeverSwallowedButTheirDecisionIsConsumed) {
    queue(windowX, kb::VK_CAPITAL, 1);
    EXPECT_EQ(askFrom(windowX, kb::VK_CAPITAL), 0);
    EXPECT_EQ(decisionsLeft(), 0u);
}

TEST_F(KeyQuery, AQuestionBeforeItsRawInputProcessesThePendingRecords) {
    services.pending.push_back(raw::key(raw::Device{nullptr, ""}, kb::VK_A, true));  // injected
    services.pending.push_back(raw::key(kb::B, 0x42, false));
    services.pending.push_back(raw::key(kb::B, kb::VK_A, true));
    EXPECT_EQ(askFrom(window0, kb::VK_A), 1);
    EXPECT_TRUE(services.pending.empty());
    EXPECT_EQ(currentKeyboard, 1);
}

TEST_F(KeyQuery, WithoutRawInputWithin50MsTheKeyPasses) {
    services.clockStepPerRead = 1;
    EXPECT_EQ(askFrom(windowX, kb::VK_A), 0);
}

TEST_F(KeyQuery, AClockSetBackDuringThePullEndsThePullWithinItsLimit) {
    services.clockStepPerRead = 1;
    services.jumpAtRead = services.clockReads + 2;  // the pull's first reading is taken
    services.jumpBy = -3'600'000;
    const int64_t readsBefore = services.clockReads;
    EXPECT_EQ(askFrom(windowX, kb::VK_A), 0);
    // One reading per empty look at the queue, one millisecond apart: about 50 of them.
    EXPECT_LE(services.clockReads - readsBefore, 60);
}

TEST_F(KeyQuery, ThePullTakesOnlyTheDecisionItAnswers) {
    services.pending.push_back(raw::key(kb::B, 0x42, true));
    services.pending.push_back(raw::key(kb::B, kb::VK_A, true));
    // The question for B's first key pulls both; B's second key, typed before the first one's
    // copy went, follows that copy to B's window: its decision waits for its own question, which
    // the application asks next, while the copies go.
    std::vector<int> secondAnswers;
    services.onServe = [&](int served) {
        if (served == 1) {
            secondAnswers.push_back(askFrom(window0, kb::VK_A));
        }
    };
    EXPECT_EQ(askFrom(window0, 0x42), 1);
    services.onServe = nullptr;
    EXPECT_TRUE(services.pending.empty());
    EXPECT_EQ(secondAnswers, std::vector<int>{1});
    ASSERT_EQ(services.sent.size(), 2u);
    EXPECT_EQ(services.sent.front().back().virtualKey, 0x42);
    EXPECT_EQ(services.sent.back().back().virtualKey, kb::VK_A);
    // The copies' own pass decisions wait for the questions of the window they were sent to.
    EXPECT_EQ(askFrom(window1, 0x42), 0);
    EXPECT_EQ(askFrom(window1, kb::VK_A), 0);
    EXPECT_EQ(decisionsLeft(), 0u);
}

}  // namespace

// Keyboard B types after A while window 0 is in front: its keys are redirected to mouse 1's
// window. Each copy goes out as soon as its window is in front, in the order the keys were
// typed; the application that had the original asks whenever it takes the key, or never.
class Redirect : public KeyQuery {
  protected:
    // Keys sent as copies, in order (lock presses left out).
    // The keys sent down; a key's release after its copy is not one.
    std::vector<uint16_t> copiesSent() const {
        std::vector<uint16_t> keys;
        for (const std::vector<KeyInput>& batch : services.sent) {
            if (!batch.back().keyUp) {
                keys.push_back(batch.back().virtualKey);
            }
        }
        return keys;
    }
};

TEST_F(Redirect, TheCopyGoesOutOnceItsWindowIsInFrontWhateverTheOriginalsApplicationDoes) {
    struct Case {
        const char* name;
        int frontAtStep;
        int questionAtStep;  // -1: never asks
    };
    const Case cases[] = {
        {.name = "the window at once, the question never", .frontAtStep = 0, .questionAtStep = -1},
        {.name = "the question before the window", .frontAtStep = 30, .questionAtStep = 5},
        {.name = "the window, then the question 300 ms late",
         .frontAtStep = 5,
         .questionAtStep = 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        services.frontAfterServes = c.frontAtStep;
        int originalAnswer = -1;
        services.onServe = [&](int step) {
            if (step == c.questionAtStep) {
                originalAnswer = askFrom(window0, kb::VK_RIGHT);
            }
        };
        EXPECT_TRUE(kb::down(kb::B, kb::VK_RIGHT, 0x4D, true));
        EXPECT_EQ(copiesSent(), std::vector<uint16_t>{kb::VK_RIGHT});
        EXPECT_EQ(services.served, c.frontAtStep);  // no wait past the window's coming
        EXPECT_EQ(services.front, window1);
        EXPECT_TRUE(services.warnings.empty());
        // The copy's question, whenever it comes, takes its own pass decision; the original's
        // decision stays for the original's question.
        EXPECT_EQ(askFrom(window1, kb::VK_RIGHT), 0);
        services.clock += c.questionAtStep > 0 ? c.questionAtStep : 0;
        if (c.questionAtStep > c.frontAtStep || c.questionAtStep < 0) {
            EXPECT_EQ(askFrom(window0, kb::VK_RIGHT), 1);
        } else {
            EXPECT_EQ(originalAnswer, 1);
        }
        EXPECT_EQ(decisionsLeft(), 0u);
    }
}

TEST_F(Redirect, ACopyWhoseWindowNeverComesIsDroppedAndLogged) {
    services.frontAfterServes = 100000;
    int originalAnswer = -1;
    services.onServe = [&](int step) {
        if (step == 500) {
            originalAnswer = askFrom(window0, kb::VK_RIGHT);
        }
    };
    EXPECT_TRUE(kb::down(kb::B, kb::VK_RIGHT, 0x4D, true));
    EXPECT_TRUE(services.sent.empty());
    EXPECT_GT(services.served, REDIRECT_WAIT_LIMIT_MS - 5);  // wait steps of 1 ms
    EXPECT_LE(services.served, REDIRECT_WAIT_LIMIT_MS + 5);
    ASSERT_EQ(services.warnings.size(), 1u);
    EXPECT_EQ(services.warnings.front(),
              "Redirected key 0x27 dropped: its window did not take the "
              "keyboard focus within 1000 ms.");
    EXPECT_EQ(originalAnswer, 1);  // the original is swallowed where it was all the same
    EXPECT_EQ(decisionsLeft(), 0u);
}

// B types two keys while window 0 is in front. Its application asks about both while the first
// copy waits for its window, the second before that key's raw input was processed: the second
// copy follows the first one.
TEST_F(Redirect, KeysOfOneKeyboardArriveInTheOrderTyped) {
    services.frontAfterServes = 20;
    services.onServe = [this](int step) {
        if (step == 3) {
            EXPECT_EQ(askFrom(window0, 0x48), 1);
        }
        if (step == 5) {
            services.pending.push_back(raw::key(kb::B, 0x49, true));
            EXPECT_EQ(askFrom(window0, 0x49), 1);
        }
    };
    EXPECT_TRUE(kb::down(kb::B, 0x48, 0x23));
    EXPECT_EQ(copiesSent(), (std::vector<uint16_t>{0x48, 0x49}));
    EXPECT_EQ(askFrom(window1, 0x48), 0);
    EXPECT_EQ(askFrom(window1, 0x49), 0);
    EXPECT_EQ(decisionsLeft(), 0u);
}

// B types H while window 0 is in front. Mouse 1's window comes in front at wait step 5 and takes
// the keyboard focus at step 20, so B's next keys reach it before H's copy can. Each is
// swallowed there and follows the copy once its application asks: B's keys arrive once each, in
// the order typed. A key whose application never asks stays where it went and is never sent
// twice.
TEST_F(Redirect, KeysTypedBeforeTheCopyWentFollowIt) {
    constexpr int AFTER_THE_COPY = 0;
    constexpr int NEVER = -1;
    // The copy goes at the focus's step (20); a key that follows it holds its keyboard's later
    // keys back until its own question comes, which the thread answers meanwhile.
    constexpr int ONCE_THE_COPY_WENT = 25;
    struct Case {
        const char* name;
        std::vector<uint16_t> typed;  // B's keys after H
        int typedAtStep;
        int askedAtStep;
        std::vector<uint16_t> copies;
        int64_t readAfterCopyMs = 0;  // a busy machine: from the copy's going to the keys' reading
    };
    const Case cases[] = {
        {.name = "typed and asked while the copy waits",
         .typed = {0x49},
         .typedAtStep = 10,
         .askedAtStep = 10,
         .copies = {0x48, 0x49}},
        {.name = "typed while the copy waits, asked once it went",
         .typed = {0x49},
         .typedAtStep = 10,
         .askedAtStep = ONCE_THE_COPY_WENT,
         .copies = {0x48, 0x49}},
        {.name = "typed before the copy went, its raw input read at its question",
         .typed = {0x49},
         .typedAtStep = AFTER_THE_COPY,
         .askedAtStep = AFTER_THE_COPY,
         .copies = {0x48, 0x49}},
        {.name = "typed before the copy went, its raw input read 300 ms after the copy went",
         .typed = {0x49},
         .typedAtStep = AFTER_THE_COPY,
         .askedAtStep = AFTER_THE_COPY,
         .copies = {0x48, 0x49},
         .readAfterCopyMs = 300},
        {.name = "two keys typed while the copy waits",
         .typed = {0x49, 0x4A},
         .typedAtStep = 10,
         .askedAtStep = ONCE_THE_COPY_WENT,
         .copies = {0x48, 0x49, 0x4A}},
        {.name = "typed while the copy waits into an application that never asks",
         .typed = {0x49},
         .typedAtStep = 10,
         .askedAtStep = NEVER,
         .copies = {0x48}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        services.frontAfterServes = 5;
        services.focusAfterServes = 20;
        services.clockStepPerRead = 1;  // a pull that finds nothing ends
        std::vector<int> answers;
        const auto typeAndAsk = [&](int step) {
            if (c.typedAtStep == step) {
                for (const uint16_t vk : c.typed) {
                    services.pending.push_back(raw::key(kb::B, vk, true));
                }
            }
            if (c.askedAtStep == step) {
                for (const uint16_t vk : c.typed) {
                    answers.push_back(askFrom(window1, vk));
                }
            }
        };
        services.onServe = typeAndAsk;
        EXPECT_TRUE(kb::down(kb::B, 0x48));
        services.onServe = nullptr;
        services.clock += c.readAfterCopyMs;
        typeAndAsk(AFTER_THE_COPY);
        EXPECT_EQ(copiesSent(), c.copies);
        if (c.askedAtStep != NEVER) {
            EXPECT_EQ(answers, std::vector<int>(c.typed.size(), 1));  // the originals
        }
        askFrom(window0, 0x48);  // H's original, in the window it was typed in
        for (const uint16_t vk : c.copies) {
            EXPECT_EQ(askFrom(window1, vk), 0) << "the copy of " << vk;
        }
        services.clock += SWALLOW_DECISION_LIFETIME_MS + 1;
        EXPECT_FALSE(keyboardDecisionWaits(
            1, KeyboardDecisionRecord{0, 0, services.clock,
                                      FakeKeyboardInputServices::threadOf(window1)}));
        EXPECT_TRUE(services.warnings.empty());
    }
}

// Under Wine a sent copy's raw input carries the keyboard's device, as if typed again: it is
// told apart and not decided, so the copy's question finds its own pass decision.
TEST_F(Redirect, ACopysOwnRawInputIsNotTypedAgain) {
    services.sentKeysComeBackFrom = &kb::B;
    EXPECT_TRUE(kb::down(kb::B, 0x48));
    EXPECT_EQ(copiesSent(), std::vector<uint16_t>{0x48});
    EXPECT_EQ(decisionsLeft(), 2u);  // the original's and the copy's
    EXPECT_EQ(askFrom(window0, 0x48), 1);
    EXPECT_EQ(askFrom(window1, 0x48), 0);
    services.clock += 100;
    EXPECT_FALSE(kb::down(kb::B, 0x48));  // typed again in its own window
    EXPECT_EQ(decisionsLeft(), 1u);
}

// On Windows a copy's raw input has no device: once one came back so, a key typed again before
// a later copy's raw input arrived is never taken for that copy.
TEST_F(Redirect, OnceACopyCameBackWithoutADeviceNoTypedKeyIsTakenForOne) {
    EXPECT_TRUE(kb::down(kb::B, 0x48));
    kb::up(kb::B, 0x48);
    checkIsAnyKeyDown(false);
    services.sentKeysComeBack = false;
    services.clock += 100;
    EXPECT_TRUE(kb::down(kb::A, 0x48));  // back to window 0; its copy's raw input is late
    EXPECT_EQ(copiesSent(), (std::vector<uint16_t>{0x48, 0x48}));
    services.clock += 10;
    EXPECT_TRUE(kb::down(kb::A, 0x48)) << "typed again, it follows its copy";
}

TEST_F(Redirect, AQuestionThatPullsTheKeyIsAnsweredBeforeTheWindowComes) {
    services.frontAfterServes = 20;
    services.pending.push_back(raw::key(kb::B, kb::VK_RIGHT, true));
    EXPECT_EQ(askFrom(window0, kb::VK_RIGHT), 1);
    const auto answered = std::find(services.calls.begin(), services.calls.end(), "answerNow 1");
    ASSERT_NE(answered, services.calls.end());
    EXPECT_EQ(services.sent.size(), 1u);
    EXPECT_GE(services.served, 20);  // the copy still waited for its window
    EXPECT_TRUE(services.warnings.empty());
    EXPECT_EQ(askFrom(window1, kb::VK_RIGHT), 0);  // the copy's own
    EXPECT_EQ(decisionsLeft(), 0u);
}

namespace {

// The user lets go of a key before its copy went: the release follows the copy into its window,
// so neither that window nor the system keeps the key held.
TEST_F(Redirect, AKeyReleasedBeforeItsCopyWentIsReleasedAfterIt) {
    services.frontAfterServes = 20;
    services.pending.push_back(raw::key(kb::B, kb::VK_RIGHT, false, 0x4D, true));
    EXPECT_TRUE(kb::down(kb::B, kb::VK_RIGHT, 0x4D, true));
    ASSERT_EQ(services.sent.size(), 2u);
    EXPECT_FALSE(services.sent.front().back().keyUp);
    ASSERT_EQ(services.sent.back().size(), 1u);
    const KeyInput release = services.sent.back().front();
    EXPECT_EQ(release.virtualKey, kb::VK_RIGHT);
    EXPECT_TRUE(release.keyUp);
    EXPECT_EQ(release.scanCode, 0x4D);
    EXPECT_TRUE(release.extended);
    EXPECT_EQ(release.extraInfo, 0u);
}

// Released after its copy went, while the copy's window still has the focus, the key's own
// release reaches that window: nothing more is sent.
TEST_F(Redirect, AKeyReleasedInItsCopysWindowSendsNoRelease) {
    EXPECT_TRUE(kb::down(kb::B, kb::VK_RIGHT, 0x4D, true));
    services.clock += 50;
    kb::up(kb::B, kb::VK_RIGHT);
    EXPECT_EQ(services.sent.size(), 1u);
}

}  // namespace
