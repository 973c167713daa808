#include "support/task_slots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/common/wait_checks.h"

namespace {

constexpr int WAIT_MS = 5000;

// A task that runs until released.
struct HeldTask {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};

    std::function<void()> task() {
        return [this] {
            started = true;
            released.wait();
            ended = true;
        };
    }
};

TEST(TaskSlots, HandingOverNeverWaitsForTheRunningTaskWhichStillEnds) {
    TaskSlot slot;
    HeldTask first;
    slot.start(first.task());
    ASSERT_TRUE(waits::waitUntil([&] { return first.started.load(); }, WAIT_MS,
                                 "the first task to start", waits::sleepFor, 1));
    std::atomic<bool> secondRan{false};
    // Should handing over wait for the first task, this releases it: the call then returns only
    // after the first task has ended, which the check below sees.
    std::thread releaser([&first] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        first.release.set_value();
    });
    slot.start([&secondRan] { secondRan = true; });
    EXPECT_FALSE(first.ended.load());
    releaser.join();
    EXPECT_TRUE(slot.waitIdle(WAIT_MS));
    EXPECT_TRUE(first.ended.load());
    EXPECT_TRUE(secondRan.load());
}

TEST(TaskSlots, AnIdleSlotRunsEachTaskItGets) {
    TaskSlot slot;
    EXPECT_TRUE(slot.waitIdle(0));
    std::atomic<int> runs{0};
    slot.start([&runs] { ++runs; });
    EXPECT_TRUE(slot.waitIdle(WAIT_MS));
    slot.start([&runs] { ++runs; });
    EXPECT_TRUE(slot.waitIdle(WAIT_MS));
    EXPECT_EQ(runs.load(), 2);
}

// Two threads hand over pointer moves at once while a move runs: neither waits for it, and the
// move handed over last is the last one made.
TEST(TaskSlots, TwoThreadsAtOnceNeverWaitAndTheLatestRequestLandsLast) {
    TaskSlot slot;
    HeldTask running;
    slot.start(running.task());
    ASSERT_TRUE(waits::waitUntil([&] { return running.started.load(); }, WAIT_MS,
                                 "the running task to start", waits::sleepFor, 1));

    std::mutex madeMutex;
    std::vector<int> made;
    std::mutex orderMutex;  // serialises the hand-overs only to know which one came last
    int handedLast = -1;
    std::atomic<int> returned{0};
    const auto handOver = [&](int first) {
        for (int move = first; move < first + 200; ++move) {
            std::lock_guard<std::mutex> order(orderMutex);
            slot.start([&, move] {
                std::lock_guard<std::mutex> lock(madeMutex);
                made.push_back(move);
            });
            handedLast = move;
        }
        ++returned;
    };
    std::thread a(handOver, 0);
    std::thread b(handOver, 1000);
    // Both return while the running task still holds the slot.
    EXPECT_TRUE(waits::waitUntil([&] { return returned.load() == 2; }, WAIT_MS,
                                 "both threads to hand over their moves", waits::sleepFor, 1));
    EXPECT_FALSE(running.ended.load());
    a.join();
    b.join();

    running.release.set_value();
    ASSERT_TRUE(slot.waitIdle(WAIT_MS));
    std::lock_guard<std::mutex> lock(madeMutex);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back(), handedLast);
}

}  // namespace
