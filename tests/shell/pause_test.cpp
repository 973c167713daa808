/*
 * Tests setProgramPausedWith through RecordingPause, a PauseSystem fake that records every call in
 * order and can claim to be off the main thread or unable to post. Pausing removes hooks on the
 * main thread, either directly or by posting SPECIAL_MESSAGE_PAUSE_HOOKS there, and removes them
 * directly when that post fails; it then drops raw input, hides visible ghost cursors and
 * notifies. Resuming instead posts a reset request and shows ghosts.
 */
#include "input/ghost_pointer/ghost_state.h"
#include "shell/pause.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/globals.h"
#include "state/thread_messages.h"
#include "tests/state/program_state.h"

namespace {

class RecordingPause : public PauseSystem {
  public:
    bool mainThread = true;
    bool postWorks = true;
    std::vector<std::string> calls;

    bool onMainThread() override { return mainThread; }
    bool postSpecialRequest(int32_t command) override {
        calls.push_back("post " + std::to_string(command) + (postWorks ? "" : " failed"));
        return postWorks;
    }
    void removeHooksForPause() override { calls.push_back("remove hooks"); }
    void removeRawInputRegistrations() override { calls.push_back("remove raw input"); }
    void hideGhostCursor(int32_t mouse) override {
        calls.push_back("hide " + std::to_string(mouse));
    }
    void showGhostCursor(int32_t mouse) override {
        calls.push_back("show " + std::to_string(mouse));
    }
    void updateConfigSwitch(WindowHandle) override { calls.push_back("update switch"); }
    void closeNotification(WindowHandle) override { calls.push_back("close notification"); }
    void showNotification(const std::string& text) override { calls.push_back("notify " + text); }
};

class PauseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        // With mouse 1's ghost already hidden, a pause hides only mice 0 and 2; the non-zero
        // install time lets the first test see pausing clear it to 0.
        mouseCount = 3;
        isGhostCursorVisible[1] = false;
        lastAttemptedHookAndRawInputInstall = 123456;
    }
    void TearDown() override { resetProgramState(); }
    RecordingPause system;
};

TEST_F(PauseTest, PausingOnTheMainThreadRemovesHooksThereAndHidesVisibleGhosts) {
    setProgramPausedWith(system, true);
    EXPECT_TRUE(programPaused);
    EXPECT_EQ(lastAttemptedHookAndRawInputInstall, 0);
    EXPECT_EQ(system.calls, (std::vector<std::string>{"remove hooks", "remove raw input", "hide 0",
                                                      "hide 2", "notify Corvane Disabled"}));
}

TEST_F(PauseTest, PausingFromAnotherThreadLeavesTheHookRemovalToTheMainThread) {
    system.mainThread = false;
    setProgramPausedWith(system, true);
    EXPECT_EQ(system.calls.front(), "post " + std::to_string(SPECIAL_MESSAGE_PAUSE_HOOKS));
    for (const std::string& call : system.calls) {
        EXPECT_NE(call, "remove hooks");
    }
    EXPECT_EQ(system.calls[1], "remove raw input");
}

TEST_F(PauseTest, WhenTheMainThreadCannotBeReachedTheCallerRemovesTheHooksItself) {
    system.mainThread = false;
    system.postWorks = false;
    setProgramPausedWith(system, true);
    EXPECT_EQ(system.calls[0], "post " + std::to_string(SPECIAL_MESSAGE_PAUSE_HOOKS) + " failed");
    EXPECT_EQ(system.calls[1], "remove hooks");
}

// Of four mice, only mouse 3 is shown; mouse 2 has no screen, since its onScreen value is -1.
TEST_F(PauseTest, ResumingAsksForAResetAndShowsTheOtherMiceOnAScreen) {
    programPaused = true;
    onScreen[2] = -1;
    mouseCount = 4;
    setProgramPausedWith(system, false);
    EXPECT_FALSE(programPaused);
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{"post " + std::to_string(SPECIAL_MESSAGE_RESET_HOOKS),
                                        "show 3", "notify Corvane Enabled"}));
}

// With onScreen[0] at -1, no notification is shown; the local ints stand in as open window
// handles, so the switch is updated and the notification window closed.
TEST_F(PauseTest, OpenWindowsAreToldAndNoNotificationWithoutAScreen) {
    int gui = 0;
    int note = 0;
    guiWnd = &gui;
    notificationWindow = &note;
    onScreen[0] = -1;
    setProgramPausedWith(system, true);
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{"remove hooks", "remove raw input", "hide 0", "hide 2",
                                        "update switch", "close notification"}));
}

}  // namespace
