// When Corvane tries again to add its tray icon after the shell refused it or did not answer.
#include "ui/tray_retry.h"

#include <gtest/gtest.h>

namespace {

// waitMs of 0 means no further attempt is made.
struct RetryCase {
    const char* name;
    bool iconWanted;
    bool added;
    int failedAttempts;
    uint32_t waitMs;
};

// The waits double from 2000 ms (1 failure gives 2000, 2 give 4000, 5 give 32000), stop at 60000
// from the sixth failure through the fourteenth, and become 0 at fifteen failures, once the icon
// is added, or when it is no longer wanted.
TEST(TrayAddRetry, WaitsLongerAfterEachFailureAndStopsWhenDoneOrUnwanted) {
    const RetryCase cases[] = {
        {.name = "added", .iconWanted = true, .added = true, .failedAttempts = 0, .waitMs = 0},
        {.name = "first failure",
         .iconWanted = true,
         .added = false,
         .failedAttempts = 1,
         .waitMs = 2000},
        {.name = "second failure",
         .iconWanted = true,
         .added = false,
         .failedAttempts = 2,
         .waitMs = 4000},
        {.name = "fifth failure",
         .iconWanted = true,
         .added = false,
         .failedAttempts = 5,
         .waitMs = 32000},
        {.name = "sixth failure: the longest wait",
         .iconWanted = true,
         .added = false,
         .failedAttempts = 6,
         .waitMs = 60000},
        {.name = "last retry",
         .iconWanted = true,
         .added = false,
         .failedAttempts = 14,
         .waitMs = 60000},
        {.name = "too many failures",
         .iconWanted = true,
         .added = false,
         .failedAttempts = 15,
         .waitMs = 0},
        {.name = "switched off meanwhile",
         .iconWanted = false,
         .added = false,
         .failedAttempts = 1,
         .waitMs = 0},
    };
    for (const RetryCase& c : cases) {
        EXPECT_EQ(trayAddRetryDelayMs(c.iconWanted, c.added, c.failedAttempts), c.waitMs) << c.name;
    }
}

// If the counts between the table's rows also wait, the waits run 2000 + 4000 + 8000 + 16000 +
// 32000 = 62000, then nine waits of 60000 for counts 6 to 14, giving 602000 ms in all, inside the
// 5 to 15 minute bounds.
TEST(TrayAddRetry, GivesUpAfterAboutTenMinutes) {
    uint64_t total = 0;
    int attempts = 1;
    // The assignment in the condition fetches the wait for the current count and leaves the loop
    // at the first 0 without adding it, so attempts ends at the first count that gets no retry.
    for (uint32_t wait = 0; (wait = trayAddRetryDelayMs(true, false, attempts)) != 0; ++attempts) {
        total += wait;
    }
    EXPECT_EQ(attempts, TRAY_ADD_MOST_FAILURES);
    EXPECT_GE(total, 5u * 60 * 1000);
    EXPECT_LE(total, 15u * 60 * 1000);
}

}  // namespace
