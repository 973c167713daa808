// The answer to the keyboard-hook library's question, fed by raw input of two and three
// keyboards through the raw-input seam.
#include <gtest/gtest.h>

#include "input/key_query.h"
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

TEST_F(KeyQuery, AnswersFromTheQueueOnlyWithDecisionsAtMost50MsOld) {
    queue(kb::VK_A, 1, 50);
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 1);

    services.clock += 1000;
    queue(kb::VK_A, 1, 51);  // too old: dropped, and no raw input arrives within 50 ms
    services.clockStepPerRead = 1;
    EXPECT_EQ(answerKeyHookQuery(kb::VK_A, PRESS), 0);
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
