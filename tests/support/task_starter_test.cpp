#include "support/task_starter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Requests run on the starter thread in the order they came, and asking never waits for a
// request that is still running.
TEST(TaskStarter, RequestsRunInOrderAndAskingNeverWaits) {
    startTaskStarter();
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    std::vector<int> order;
    std::thread::id requestThread;

    // Should asking wait for the first request, this frees it; the order then shows it.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    });
    startSoon([&] {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return released; });
        order.push_back(1);
        requestThread = std::this_thread::get_id();
        changed.notify_all();
    });
    startSoon([&] {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(2);
        changed.notify_all();
    });
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_FALSE(released);
        EXPECT_TRUE(order.empty());
    }
    releaser.join();
    std::unique_lock<std::mutex> lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_NE(requestThread, std::this_thread::get_id());
}

}  // namespace
