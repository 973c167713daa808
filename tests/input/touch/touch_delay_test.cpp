/*
 * Checks the touch delay decision for each mouse message and the order of steps in a delayed
 * click, timed by a fake clock. With the mode on, a touch down starts the click and is swallowed
 * unless one is already pending. Messages carrying DELAYED_CLICK_MARKER pass, so the replayed
 * click is not caught again.
 */
#include "input/touch/touch_delay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/input_predicates.h"

namespace {

// The Win32 codes for left button down, left button up and mouse move.
constexpr uintptr_t DOWN = 0x0201;
constexpr uintptr_t UP = 0x0202;
constexpr uintptr_t MOVE = 0x0200;
// The extra-info value the table gives its touch messages; with the mode on, its downs and ups are
// swallowed.
constexpr uint64_t TOUCH = 0xFF515700;

TEST(TouchDelay, DecisionTable) {
    struct Case {
        bool mode;
        uint64_t extra;
        uintptr_t message;
        bool pending;
        bool start, swallow;
    };
    const std::vector<Case> cases = {
        {true, TOUCH, DOWN, false, true, true},
        {true, TOUCH, DOWN, true, false, true},  // a second tap while one waits is lost
        {true, TOUCH, UP, false, false, true},
        {true, TOUCH, MOVE, false, false, false},
        {true, DELAYED_CLICK_MARKER, DOWN, true, false, false},  // the replay itself passes
        {true, DELAYED_CLICK_MARKER, UP, true, false, false},
        {false, TOUCH, DOWN, false, false, false},
    };
    for (const auto& c : cases) {
        const auto d = decideTouchDelay(c.mode, c.extra, c.message, c.pending);
        EXPECT_EQ(d.startDelayedClick, c.start) << std::hex << c.extra << " " << c.message;
        EXPECT_EQ(d.swallow, c.swallow) << std::hex << c.extra << " " << c.message;
    }
}

class RecordingClickSystem : public DelayedClickSystem {
  public:
    std::vector<std::string> steps;
    int64_t clock = 0;
    // Sleeping only advances the clock, so each recorded press shows the time at which it would
    // have been sent.
    void sleepMs(int32_t ms) override { clock += ms; }
    void sendLeftButton(bool down, int32_t x, int32_t y) override {
        steps.push_back(std::string(down ? "down" : "up") + "@" + std::to_string(clock) + " " +
                        std::to_string(x) + "," + std::to_string(y));
    }
    void setClickPending(bool pending) override { steps.push_back(pending ? "pending" : "done"); }
};

TEST(TouchDelay, ClickComesAfterTheDelay) {
    RecordingClickSystem system;
    runDelayedClick(640, 480, 50, system);
    // After the 50 ms delay the down lands at 50 and the up 1 ms later at 51, between the pending
    // and done marks.
    EXPECT_EQ(system.steps,
              (std::vector<std::string>{"pending", "down@50 640,480", "up@51 640,480", "done"}));
}

}  // namespace
