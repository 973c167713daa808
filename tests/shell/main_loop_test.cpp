/*
 * Tests runMainLoop and decideSpecialMessage. ScriptedPump fakes a MessagePump: each batch stands
 * for one blocking waitNext, whose first message becomes current while the rest are queued for
 * peekNext to drain, so a quit or shutdown can be placed ahead of or behind other messages.
 * Dispatches, mouse moves and special requests are recorded as strings in order.
 * decideSpecialMessage is checked on its own as a pure function of command, current time, last
 * attempt time and pause state.
 */
#include "shell/main_loop.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "state/globals.h"
#include "state/thread_messages.h"
#include "tests/state/program_state.h"

namespace {

// Named ids for the timer and paint messages; they appear as "dispatch 275" and "dispatch 15" in
// the recorded calls.
constexpr uint32_t WM_TIMER_ID = 0x0113;
constexpr uint32_t WM_PAINT_ID = 0x000F;

// Each entry of the script is one blocking wait's message followed by what was queued behind
// it (taken by the drain).
class ScriptedPump : public MessagePump {
  public:
    std::deque<std::vector<ThreadMessage>> batches;
    std::deque<ThreadMessage> queued;
    std::vector<std::string> handled;
    // Set exitOnNextEvent when this message is handled.
    uint32_t exitOn = 0;

    // Returns false once the script is used up, which is how AFailedWaitEndsTheLoop ends with
    // nothing handled. Each batch is expected to hold at least one message, the one that becomes
    // current.
    bool waitNext() override {
        if (batches.empty()) {
            return false;
        }
        std::vector<ThreadMessage> batch = batches.front();
        batches.pop_front();
        current_ = batch.front();
        // Whatever the previous drain left behind is replaced, not appended to.
        queued.assign(batch.begin() + 1, batch.end());
        return true;
    }
    bool peekNext() override {
        if (queued.empty()) {
            return false;
        }
        current_ = queued.front();
        queued.pop_front();
        return true;
    }
    ThreadMessage current() override { return current_; }
    void dispatchCurrent() override {
        handled.push_back("dispatch " + std::to_string(current_.message));
        if (current_.message == exitOn) {
            exitOnNextEvent = true;
        }
    }
    void moveMouse(int32_t x, int32_t y) override {
        handled.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void specialRequest(int32_t command) override {
        handled.push_back("special " + std::to_string(command));
    }

  private:
    ThreadMessage current_;
};

ThreadMessage message(uint32_t id) {
    return ThreadMessage{id, 0, 0};
}

// As PostThreadMessage carries a sign-extended 32-bit number.
ThreadMessage request(int32_t w, int32_t l) {
    // Casting through int64_t sign-extends, so a w of -1280 becomes a wParam of 2^64 - 1280, which
    // the loop must still turn back into the move -1280.
    return ThreadMessage{WM_MAIN_THREAD_REQUEST, static_cast<uint64_t>(static_cast<int64_t>(w)),
                         static_cast<int64_t>(l)};
}

class MainLoopTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }
    ScriptedPump pump;
};

// The drain dispatches timer and paint, then meets the quit: the loop stops there, so the timer
// behind it is dropped and the second batch is never waited for.
TEST_F(MainLoopTest, AQuitDrainedBehindOtherMessagesEndsTheLoopAndIsNotDispatched) {
    pump.batches = {
        {message(WM_TIMER_ID), message(WM_PAINT_ID), message(QUIT_MESSAGE), message(WM_TIMER_ID)},
        {message(WM_PAINT_ID)}};
    runMainLoop(pump);
    EXPECT_EQ(pump.handled, (std::vector<std::string>{"dispatch 275", "dispatch 15"}));
    EXPECT_EQ(pump.batches.size(), 1u);  // the loop did not wait again
}

// The second wait fetches the quit itself, so the paint queued behind it is never dispatched.
TEST_F(MainLoopTest, AQuitFetchedByTheWaitEndsTheLoop) {
    pump.batches = {{message(WM_TIMER_ID)}, {message(QUIT_MESSAGE), message(WM_PAINT_ID)}};
    runMainLoop(pump);
    EXPECT_EQ(pump.handled, std::vector<std::string>{"dispatch 275"});
}

// Dispatching the paint sets exitOnNextEvent; the loop checks it before taking the next message,
// leaving the third message and the second batch unhandled.
TEST_F(MainLoopTest, ShutdownRequestedWhileHandlingEndsTheLoopBeforeTheNextMessage) {
    pump.exitOn = WM_PAINT_ID;
    pump.batches = {{message(WM_TIMER_ID), message(WM_PAINT_ID), message(WM_TIMER_ID)},
                    {message(WM_TIMER_ID)}};
    runMainLoop(pump);
    EXPECT_EQ(pump.handled, (std::vector<std::string>{"dispatch 275", "dispatch 15"}));
}

TEST_F(MainLoopTest, AFailedWaitEndsTheLoop) {
    runMainLoop(pump);
    EXPECT_TRUE(pump.handled.empty());
}

// A request with an ordinary wParam becomes a move to (wParam, lParam); a wParam of
// SPECIAL_MESSAGE_WPARAM turns lParam into a special command, passed on even for an unrecognised
// value such as 5.
TEST_F(MainLoopTest, RequestsAreServedInOrderWithSignedCoordinates) {
    pump.batches = {{request(-1280, 40), request(10, -5), request(300, 200),
                     request(SPECIAL_MESSAGE_WPARAM, SPECIAL_MESSAGE_RESET_HOOKS),
                     request(SPECIAL_MESSAGE_WPARAM, 5)},
                    {message(QUIT_MESSAGE)}};
    runMainLoop(pump);
    EXPECT_EQ(pump.handled, (std::vector<std::string>{"move -1280,40", "move 10,-5", "move 300,200",
                                                      "special -999998", "special 5"}));
}

// A reset needs strictly more than 10000 ms since the last attempt: 20001 after 10000 resets,
// exactly 20000 does not. Pause removal needs paused, placement hooks go on only while not paused
// but come off either way, and listener restarts ignore both time and pause.
TEST(SpecialMessageTest, ResetsAreAtLeastTenSecondsApartPlacementHooksFollowAndOthersAreIgnored) {
    struct Case {
        int32_t command;
        int64_t now;
        int64_t last;
        bool paused;
        SpecialAction expected;
    };
    const Case cases[] = {
        {SPECIAL_MESSAGE_RESET_HOOKS, 20001, 10000, false, SpecialAction::ResetHooksAndListeners},
        {SPECIAL_MESSAGE_RESET_HOOKS, 20000, 10000, false, SpecialAction::None},
        {SPECIAL_MESSAGE_RESET_HOOKS, 15000, 10000, false, SpecialAction::None},
        // Pausing clears the time of the last attempt, so a resume resets at once.
        {SPECIAL_MESSAGE_RESET_HOOKS, 1700000000000, 0, false,
         SpecialAction::ResetHooksAndListeners},
        {SPECIAL_MESSAGE_PAUSE_HOOKS, 5000, 0, true, SpecialAction::RemoveHooksForPause},
        {SPECIAL_MESSAGE_PAUSE_HOOKS, 5000, 0, false, SpecialAction::None},
        // Window placement's hooks come and go on the main thread; paused, none are held.
        {SPECIAL_MESSAGE_PLACEMENT_HOOKS_ON, 5000, 4999, false,
         SpecialAction::InstallPlacementHooks},
        {SPECIAL_MESSAGE_PLACEMENT_HOOKS_ON, 5000, 0, true, SpecialAction::None},
        {SPECIAL_MESSAGE_PLACEMENT_HOOKS_OFF, 5000, 4999, false,
         SpecialAction::RemovePlacementHooks},
        {SPECIAL_MESSAGE_PLACEMENT_HOOKS_OFF, 5000, 0, true, SpecialAction::RemovePlacementHooks},
        // An ended input thread comes back whenever the last reset was.
        {SPECIAL_MESSAGE_MOUSE_LISTENER_ENDED, 15000, 10000, false,
         SpecialAction::RestartMouseListener},
        {SPECIAL_MESSAGE_KEYBOARD_LISTENER_ENDED, 15000, 10000, true,
         SpecialAction::RestartKeyboardListener},
        {5, 99999, 0, false, SpecialAction::None},
        {SPECIAL_MESSAGE_WPARAM, 99999, 0, false, SpecialAction::None},
    };
    // Unrecognised commands, including SPECIAL_MESSAGE_WPARAM itself used as a command, decide
    // None.
    for (const Case& c : cases) {
        EXPECT_EQ(decideSpecialMessage(c.command, c.now, c.last, c.paused), c.expected)
            << c.command << " at " << c.now;
    }
}

}  // namespace
