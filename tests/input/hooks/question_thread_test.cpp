// A question that names the keyboard-input thread comes from the library's hook run there for an
// application of the other bitness, and speaks for that application.
#include <gtest/gtest.h>

#include "input/hooks/question_thread.h"
#include "input/multi_keyboard/key_decision_queue.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"
#include "tests/input/multi_keyboard/keyboard_test_devices.h"

namespace {

constexpr uint16_t VK_H = 'H';
constexpr uint32_t SAME_BITNESS = 0xA0;  // the window in front, 0xA0, has this thread
constexpr uint32_t OTHER_BITNESS = 0xE0;
constexpr uint32_t OTHER_BITNESS_TOO = 0xE1;
constexpr uint32_t INSTALLER = FakeKeyboardInputServices::KEYBOARD_INPUT_THREAD;

class QuestionThread : public KeyboardStateTest {
  protected:
    void SetUp() override {
        KeyboardStateTest::SetUp();
        services.otherBitness = {OTHER_BITNESS, OTHER_BITNESS_TOO};
    }
    uint32_t resolved(uint32_t asking, uint16_t vk = VK_H) {
        return resolveQuestionThread(KeyHookQuestion{asking, vk, 0}, services).thread;
    }
    void decided(uint32_t thread, uint32_t otherThread = 0, uint16_t vk = VK_H) {
        KeyboardDecisionRecord record{vk, 1, services.clock, thread};
        record.otherThread = otherThread;
        queueKeyDecision(record);
    }
};

TEST_F(QuestionThread, AQuestionNamingAnotherThreadSpeaksForThatThread) {
    decided(OTHER_BITNESS);
    EXPECT_EQ(resolved(SAME_BITNESS), SAME_BITNESS);
    EXPECT_EQ(resolved(OTHER_BITNESS_TOO), OTHER_BITNESS_TOO);
}

TEST_F(QuestionThread, OnTheInstallersThreadItSpeaksForTheKeysApplicationOfTheOtherBitness) {
    decided(SAME_BITNESS);
    decided(SAME_BITNESS, OTHER_BITNESS_TOO);  // read while the focus left that thread
    decided(OTHER_BITNESS);
    EXPECT_EQ(resolved(INSTALLER), OTHER_BITNESS_TOO);
    EXPECT_EQ(resolved(INSTALLER, 'I'), 0u) << "no decision, the focus of the same bitness";
    services.front = reinterpret_cast<WindowHandle>(OTHER_BITNESS);
    EXPECT_EQ(resolved(INSTALLER, 'I'), OTHER_BITNESS) << "the key is not read yet";
}

// End to end: the application of the other bitness in front has its key swallowed, the one of
// the same bitness keeps its own decision.
TEST_F(QuestionThread, TheApplicationOfTheOtherBitnessTakesItsOwnDecision) {
    registerKeyboards({&kb::A, &kb::B});
    KeyboardDecisionRecord pass{VK_H, 0, services.clock, SAME_BITNESS};
    queueKeyDecision(pass);
    decided(OTHER_BITNESS);
    EXPECT_EQ(answerKeyHookQuery(KeyHookQuestion{INSTALLER, VK_H, 0x00000001}), 1);
    EXPECT_EQ(askFrom(window0, VK_H), 0);
}

}  // namespace
