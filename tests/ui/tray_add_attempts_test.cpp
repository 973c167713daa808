// Which thread adds the tray icon: never the one that asks (the tray window's, which owns the
// keyboard hook), one attempt at a time, and a request while one runs (the shell re-created its
// taskbar) makes exactly one more.
#include "ui/tray_add_attempts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "support/task_starter.h"
#include "tests/common/wait_until.h"

namespace {

class TrayAttempts : public ::testing::Test {
  protected:
    std::mutex mutex;
    std::vector<std::thread::id> attemptThreads;
    std::atomic<bool> holdShell{false};  // the shell takes its time to answer
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::atomic<int> reported{0};
    std::atomic<bool> lastResult{false};
    TrayAddAttempts attempts{[this] {
                                 const int now = ++running;
                                 mostAtOnce = std::max(mostAtOnce.load(), now);
                                 {
                                     std::lock_guard<std::mutex> lock(mutex);
                                     attemptThreads.push_back(std::this_thread::get_id());
                                 }
                                 waits::pollUntil([this] { return !holdShell; }, 5000);
                                 --running;
                                 return true;
                             },
                             [this](bool added) {
                                 lastResult = added;
                                 ++reported;
                             },
                             startDetachedSoon};

    // The task reports last; it then only returns.
    void TearDown() override { waits::sleepFor(50); }

    size_t attemptCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return attemptThreads.size();
    }
};

TEST_F(TrayAttempts, TheIconIsAddedOnATaskNotOnTheThreadThatAsks) {
    attempts.request();
    ASSERT_TRUE(waits::pollUntil([this] { return reported == 1; }, 5000));
    EXPECT_TRUE(lastResult);
    std::lock_guard<std::mutex> lock(mutex);
    ASSERT_EQ(attemptThreads.size(), 1u);
    EXPECT_NE(attemptThreads.front(), std::this_thread::get_id());
}

TEST_F(TrayAttempts, ARequestWhileTheShellIsSlowNeverWaitsAndMakesOneMoreAttempt) {
    holdShell = true;
    attempts.request();
    ASSERT_TRUE(waits::pollUntil([this] { return attemptCount() == 1; }, 5000));
    attempts.request();
    attempts.request();
    // Both came back while the first attempt still waits for the shell: neither waited for it.
    EXPECT_EQ(running, 1);
    EXPECT_EQ(reported, 0);
    holdShell = false;
    ASSERT_TRUE(waits::pollUntil([this] { return reported == 1; }, 5000));
    // The report comes after the task's last attempt: every attempt is counted by now.
    EXPECT_EQ(attemptCount(), 2u);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(mostAtOnce, 1);
}

}  // namespace
