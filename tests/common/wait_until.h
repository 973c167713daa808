// The one bounded wait of every kind of test (host tests, Wine tests, end-to-end scenarios and the
// test driver): ask a condition until it holds or the time limit has passed. Plain C++, so the host
// tests include it too; a Wine test passes a pause that keeps its thread's messages moving
// (driver::pumpMessages). Runs on the calling test's thread.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace waits {

// What the waiting thread does for about `ms` between two looks at the condition.
using Pause = std::function<void(int ms)>;

inline void sleepFor(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

inline std::chrono::steady_clock::time_point after(long long ms) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

inline long long millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// Asks the condition until it holds or limitMs have passed, pausing stepMs between two asks;
// whether it held. Never waits without a limit.
inline bool pollUntil(const std::function<bool()>& condition, long long limitMs,
                      const Pause& pause = sleepFor, int stepMs = 20) {
    const auto deadline = after(limitMs);
    for (;;) {
        if (condition()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        pause(stepMs);
    }
}

// Watches for withinMs whether the thing happens; after how many ms it was first seen, or -1
// when it was not seen in that time (the whole time is waited then).
inline long long firstSeenWithin(const std::function<bool()>& happened, long long withinMs,
                                 const Pause& pause = sleepFor, int stepMs = 20) {
    const auto start = std::chrono::steady_clock::now();
    const bool seen = pollUntil(happened, withinMs, pause, stepMs);
    return seen ? millisecondsSince(start) : -1;
}

}  // namespace waits
