/*
 * Tests runTidyAndClose and waitForTidyAndClose through a fake ShutdownSystem that turns each
 * override call into a text step, so a test can compare the whole ordered list or the relative
 * places of steps. SetUp and TearDown reset the shared shutdown globals and SetUp also marks the
 * library key hook as installed, so each test starts before any run has happened. The tests cover
 * step order, running once across repeated and concurrent calls, callers that wait while another
 * thread is still inside the run, and a call made from inside a step that must not block.
 */
#include "shell/shutdown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "state/globals.h"
#include "tests/common/wait_checks.h"

namespace {

// Records every step; saving can be held until the test lets it go on.
class RecordingShutdown : public ShutdownSystem {
  public:
    // A thread id of 0 is not posted to or waited for: with only keyboardThread set, the first
    // test sees "quit 42" and no "quit 0".
    uint32_t mouseThread = 0;
    uint32_t keyboardThread = 0;
    // holdSave lets a test park the run inside saveSettings, and saving turns true once the run
    // has reached that step.
    std::atomic<bool> holdSave{false};
    std::atomic<bool> saving{false};

    // Returns a copy taken under the lock, so a test can read the steps while another thread is
    // still recording.
    std::vector<std::string> steps() {
        std::lock_guard<std::mutex> lock(mutex_);
        return steps_;
    }
    // Records whether exitOnNextEvent was already set when the pipe was woken; the first test
    // expects "set", so the flag must come before the wake.
    void wakeInstancePipe() override {
        record(exitOnNextEvent ? "wake pipe (exit flag set)" : "wake pipe (exit flag clear)");
    }
    uint32_t mouseInputThreadId() override { return mouseThread; }
    uint32_t keyboardInputThreadId() override { return keyboardThread; }
    void postQuit(uint32_t threadId) override { record("quit " + std::to_string(threadId)); }
    void waitForThreadEnd(uint32_t threadId, uint32_t timeoutMs) override {
        record("wait " + std::to_string(timeoutMs) + " ms for " + std::to_string(threadId));
    }
    void stopCursorCapture() override { record("stop capture worker"); }
    void removeAllHooks() override { record("unhook"); }
    void uninstallKeyHookLibrary() override { record("uninstall library hook"); }
    void removeTrayIcon() override { record("remove tray icon"); }
    // saving is raised before the poll, so a test waiting on it knows the run is held here until
    // holdSave is cleared.
    void saveSettings() override {
        saving = true;
        waits::pollUntil([this] { return !holdSave; }, 10000, waits::sleepFor, 1);
        record("save");
    }
    void log(const std::string& level, const std::string& message) override {
        record(level + ": " + message);
    }
    void freeIconsBitmapAndFonts() override { record("free gdi"); }

  private:
    // Guarded by the mutex because concurrent tests record from several threads.
    void record(const std::string& step) {
        std::lock_guard<std::mutex> lock(mutex_);
        steps_.push_back(step);
    }
    std::mutex mutex_;
    std::vector<std::string> steps_;
};

class ShutdownTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetTidyAndCloseForTests();
        // runTidyAndClose clears this global itself, because the fake's uninstall step only
        // records.
        dllKeyHookInstalled = true;
    }
    void TearDown() override { resetTidyAndCloseForTests(); }
    RecordingShutdown system;
};

// Only keyboardThread is non-zero, so quit and wait appear just for 42: the quit is posted right
// after the wake, but the 2000 ms wait comes only after save.
TEST_F(ShutdownTest, StepsRunInOrderAndPostQuitOnlyToRunningInputThreads) {
    system.keyboardThread = 42;
    EXPECT_TRUE(runTidyAndClose(system, 1));
    EXPECT_EQ(system.steps(),
              (std::vector<std::string>{"wake pipe (exit flag set)", "quit 42",
                                        "stop capture worker", "unhook", "uninstall library hook",
                                        "remove tray icon", "save", "wait 2000 ms for 42",
                                        "info: Tidy complete. Ready to exit.", "free gdi"}));
    EXPECT_TRUE(exitOnNextEvent);
    EXPECT_TRUE(tidyAndCloseDone);
    EXPECT_FALSE(dllKeyHookInstalled);
}

TEST_F(ShutdownTest, BothInputThreadsAreAskedToEndAndWaitedForBeforeTheLastLogLine) {
    system.mouseThread = 7;
    system.keyboardThread = 42;
    EXPECT_TRUE(runTidyAndClose(system, 1));
    const std::vector<std::string> steps = system.steps();
    // Gives the index of the first matching step, so EXPECT_LT compares positions in the run.
    const auto at = [&steps](const std::string& step) {
        return std::find(steps.begin(), steps.end(), step) - steps.begin();
    };
    EXPECT_LT(at("quit 7"), at("quit 42"));
    EXPECT_LT(at("quit 42"), at("save"));
    EXPECT_LT(at("save"), at("wait 2000 ms for 7"));
    EXPECT_LT(at("wait 2000 ms for 7"), at("wait 2000 ms for 42"));
    EXPECT_LT(at("wait 2000 ms for 42"), at("info: Tidy complete. Ready to exit."));
}

// Later calls return false and add no steps, whatever caller id they pass; once the run has
// finished, a wait with a zero timeout returns true.
TEST_F(ShutdownTest, ASecondCallReturnsAtOnceAndSavesNothingMore) {
    system.mouseThread = 7;
    EXPECT_TRUE(runTidyAndClose(system, 1));
    const size_t steps = system.steps().size();
    EXPECT_FALSE(runTidyAndClose(system, 1));
    EXPECT_FALSE(runTidyAndClose(system, 2));
    EXPECT_EQ(system.steps().size(), steps);
    EXPECT_TRUE(waitForTidyAndClose(2, 0));
}

// Sixteen threads race; exactly one call returns true and runs the steps, and each thread's wait
// of up to 5000 ms sees the run finished.
TEST_F(ShutdownTest, CallsFromManyThreadsAtOnceRunTheStepsOnce) {
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (uint64_t id = 1; id <= 16; ++id) {
        threads.emplace_back([this, id, &ran] {
            ran += runTidyAndClose(system, id) ? 1 : 0;
            EXPECT_TRUE(waitForTidyAndClose(id, 5000));
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(ran, 1);
    int saves = 0;
    for (const std::string& step : system.steps()) {
        saves += step == "save";
    }
    EXPECT_EQ(saves, 1);
}

TEST_F(ShutdownTest, AnotherCallerWaitsUntilTheSettingsAreSaved) {
    system.holdSave = true;
    std::thread first([this] { runTidyAndClose(system, 1); });
    EXPECT_TRUE(waits::waitUntil([this] { return system.saving.load(); }, 5000,
                                 "the first caller to be saving", waits::sleepFor, 1));
    // The signal handler's thread arrives while the main thread is still saving.
    EXPECT_FALSE(runTidyAndClose(system, 2));
    // The run is still parked in save, so a 20 ms wait times out with false.
    EXPECT_FALSE(waitForTidyAndClose(2, 20));
    std::atomic<bool> waited{false};
    std::thread second([&waited] { waited = waitForTidyAndClose(2, 5000); });
    // Releasing the hold lets the run finish, which wakes the second thread's 5000 ms wait with
    // true.
    system.holdSave = false;
    second.join();
    first.join();
    EXPECT_TRUE(waited);
    EXPECT_EQ(system.steps().back(), "free gdi");
}

// The step calls again with the same caller id 9: runTidyAndClose returns false and the 60000 ms
// wait returns false instead of blocking, which the under-five-seconds check confirms.
TEST_F(ShutdownTest, TheRunningThreadDoesNotWaitForItself) {
    // A step that ends up asking again (for example through the exit handlers) must not block.
    class ReentrantShutdown : public RecordingShutdown {
      public:
        bool waitResult = true;
        void removeTrayIcon() override {
            EXPECT_FALSE(runTidyAndClose(*this, 9));
            waitResult = waitForTidyAndClose(9, 60000);
        }
    } reentrant;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(runTidyAndClose(reentrant, 9));
    EXPECT_FALSE(reentrant.waitResult);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ShutdownTest, WaitingBeforeAnyShutdownReturnsAtOnce) {
    // With no run started, the wait returns false.
    EXPECT_FALSE(waitForTidyAndClose(3, 60000));
}

}  // namespace
