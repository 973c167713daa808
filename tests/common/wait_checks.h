// The bounded waits of tests/common/wait_until.h as GoogleTest checks whose failure names what was
// awaited: ASSERT_TRUE(waits::waitUntil(...)) and EXPECT_TRUE(waits::nothingWithin(...)). Runs on
// the calling test's thread.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/common/wait_until.h"

namespace waits {

// Holds once the condition held within limitMs; fails naming what was awaited.
inline ::testing::AssertionResult waitUntil(const std::function<bool()>& condition,
                                            long long limitMs, const std::string& what,
                                            const Pause& pause = sleepFor, int stepMs = 20) {
    if (pollUntil(condition, limitMs, pause, stepMs)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "waited " << limitMs << " ms in vain for " << what;
}

// Holds when the thing did not happen at any look within withinMs (the whole time is waited);
// fails naming it and when it was seen.
inline ::testing::AssertionResult nothingWithin(long long withinMs,
                                                const std::function<bool()>& happened,
                                                const std::string& what,
                                                const Pause& pause = sleepFor, int stepMs = 20) {
    const long long seenAfter = firstSeenWithin(happened, withinMs, pause, stepMs);
    if (seenAfter < 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << what << " happened after " << seenAfter
                                         << " ms; nothing should within " << withinMs << " ms";
}

}  // namespace waits
