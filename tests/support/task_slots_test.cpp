#include "support/task_slots.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "tests/common/wait_checks.h"

namespace {

TEST(TaskSlots, StoringNeverWaitsForTheRunningTaskWhichStillEnds) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> firstEnded{false};
    std::future<void> slot = std::async(std::launch::async, [released, &firstEnded] {
        released.wait();
        firstEnded = true;
    });

    // Should the store wait for the first task, this releases it: the store then returns only
    // after the first task has ended, which the check below sees.
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        release.set_value();
    });
    storeTaskWithoutWaiting(slot, std::async(std::launch::async, [] {}));
    EXPECT_FALSE(firstEnded.load());

    slot.wait();  // the slot holds the new task
    releaser.join();
    EXPECT_TRUE(waits::waitUntil([&] { return firstEnded.load(); }, 5000, "the first task to end",
                                 waits::sleepFor, 1));
}

TEST(TaskSlots, AnEmptyOrFinishedSlotTakesTheTask) {
    std::future<void> slot;
    std::atomic<int> runs{0};
    storeTaskWithoutWaiting(slot, std::async(std::launch::async, [&runs] { ++runs; }));
    slot.wait();
    storeTaskWithoutWaiting(slot, std::async(std::launch::async, [&runs] { ++runs; }));
    slot.wait();
    EXPECT_EQ(runs.load(), 2);
}

}  // namespace
