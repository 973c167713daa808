// Who writes the log's lines: never the thread that logs (the main and input threads own hooks),
// always a task started through the task starter; lines that find no session user wait for the
// user and are written, in their order, once the user is back.
#include "state/log_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/task_starter.h"
#include "tests/common/wait_until.h"

namespace {

class LogWriting : public ::testing::Test {
  protected:
    std::mutex mutex;
    std::vector<std::string> written;
    std::vector<std::thread::id> writers;
    std::atomic<bool> userThere{true};
    // Writing tasks started and not yet ended: a task may start late on a busy machine, and it
    // uses the fixture.
    std::atomic<int> tasksRunning{0};
    LogWriter writer{[this](const std::vector<std::string>& lines) {
                         if (!userThere) {
                             return false;
                         }
                         std::lock_guard<std::mutex> lock(mutex);
                         written.insert(written.end(), lines.begin(), lines.end());
                         writers.push_back(std::this_thread::get_id());
                         return true;
                     },
                     [this](std::function<void()> job) {
                         ++tasksRunning;
                         startDetachedSoon([this, job = std::move(job)] {
                             job();
                             --tasksRunning;
                         });
                     }};

    size_t writtenCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return written.size();
    }

    void TearDown() override {
        // The writing tasks use the fixture: let them finish.
        ASSERT_TRUE(waits::pollUntil([this] { return tasksRunning == 0; }, 5000));
    }
};

TEST_F(LogWriting, TheThreadThatLogsNeverWritesATaskDoes) {
    for (int i = 0; i < 50; ++i) {
        writer.add("line " + std::to_string(i));
    }
    ASSERT_TRUE(waits::pollUntil([this] { return writtenCount() == 50; }, 5000));
    std::lock_guard<std::mutex> lock(mutex);
    for (size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(written[i], "line " + std::to_string(i));
    }
    for (const std::thread::id& id : writers) {
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST_F(LogWriting, LinesWithoutTheSessionUserWaitAndAreWrittenWhenTheUserIsBack) {
    userThere = false;
    writer.add("signed out");
    writer.add("still signed out");
    ASSERT_TRUE(waits::pollUntil([this] { return writer.waiting() == 2; }, 5000));
    EXPECT_FALSE(waits::pollUntil([this] { return writtenCount() > 0; }, 100));
    userThere = true;
    writer.writeAgain();
    ASSERT_TRUE(waits::pollUntil([this] { return writtenCount() == 2; }, 5000));
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(written, (std::vector<std::string>{"signed out", "still signed out"}));
    EXPECT_NE(writers.front(), std::this_thread::get_id());
}

TEST_F(LogWriting, FlushWritesOnTheCallersThreadForTheShutdown) {
    userThere = false;
    writer.add("last line");
    ASSERT_TRUE(waits::pollUntil([this] { return writer.waiting() == 1; }, 5000));
    userThere = true;
    writer.flush();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(written, (std::vector<std::string>{"last line"}));
    EXPECT_EQ(writers.back(), std::this_thread::get_id());
}

}  // namespace
