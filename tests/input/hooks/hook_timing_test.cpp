// The table of hook callback times: buckets of 1 us up to 2 ms and of 100 us above, the median,
// 99th percentile and longest time of a kind of event.
#include "input/hooks/hook_timing.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Allocates the table on the heap and zeroes it through clearHookTimes, so each test starts with
// no recorded times.
std::unique_ptr<HookTimeTable> emptyTable() {
    auto table = std::make_unique<HookTimeTable>();
    clearHookTimes(*table);
    return table;
}

// Below 2000 us each microsecond is its own bucket. From 2000 us on, a bucket spans 100 us. So
// 19950 falls in bucket 2000 + (19950 - 2000) / 100 = 2179, and that bucket's top is 2000 + 179 *
// 100 + 99 = 19999. Every time past 101999 shares the last bucket, whose top reads 102000.
TEST(HookTimeBuckets, AreMicrosecondsUpTo2msAndTenthsOfAMillisecondAbove) {
    struct Case {
        uint32_t micros;
        int bucket;
        uint32_t top;
    };
    const Case cases[] = {
        {.micros = 0, .bucket = 0, .top = 0},
        {.micros = 499, .bucket = 499, .top = 499},
        {.micros = 1999, .bucket = 1999, .top = 1999},
        {.micros = 2000, .bucket = 2000, .top = 2099},
        {.micros = 2099, .bucket = 2000, .top = 2099},
        {.micros = 19950, .bucket = 2179, .top = 19999},
        {.micros = 101999, .bucket = HOOK_TIME_BUCKETS - 2, .top = 101999},
        {.micros = 500000, .bucket = HOOK_TIME_BUCKETS - 1, .top = 102000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hookTimeBucket(c.micros), c.bucket) << c.micros;
        EXPECT_EQ(hookTimeBucketTopUs(hookTimeBucket(c.micros)), c.top) << c.micros;
    }
}

// Of 1000 moves, the 980 at 30 us fill ranks 1 to 980, so the 500th (the median) is 30. The 990th
// (the 99th percentile) falls among the 19 at 300 us. The single 15432 us time sits in a 100 us
// bucket, yet it is reported exactly as the longest.
TEST(HookTimeSummary, GivesMedianNinetyNinthPercentileAndTheExactLongest) {
    auto table = emptyTable();
    for (int i = 0; i < 980; ++i) {
        recordHookTime(*table, HookEventKind::Move, 30);
    }
    for (int i = 0; i < 19; ++i) {
        recordHookTime(*table, HookEventKind::Move, 300);
    }
    recordHookTime(*table, HookEventKind::Move, 15432);
    const HookTimeSummary moves = summariseHookTimes(*table, HookEventKind::Move);
    EXPECT_EQ(moves.count, 1000u);
    EXPECT_EQ(moves.medianUs, 30u);
    EXPECT_EQ(moves.p99Us, 300u);
    EXPECT_EQ(moves.longestUs, 15432u);
}

TEST(HookTimeSummary, KeepsTheKindsApart) {
    auto table = emptyTable();
    recordHookTime(*table, HookEventKind::Click, 700);
    recordHookTime(*table, HookEventKind::Key, 12);
    EXPECT_EQ(summariseHookTimes(*table, HookEventKind::Move).count, 0u);
    EXPECT_EQ(summariseHookTimes(*table, HookEventKind::Click).medianUs, 700u);
    EXPECT_EQ(summariseHookTimes(*table, HookEventKind::Key).longestUs, 12u);
}

// 2010 us lands in the bucket 2000..2099, whose top would read 2099. Both percentiles are expected
// to be held down to the longest recorded time.
TEST(HookTimeSummary, ATimeInACoarseBucketIsNotReportedAboveTheLongest) {
    auto table = emptyTable();
    recordHookTime(*table, HookEventKind::Click, 2010);
    const HookTimeSummary clicks = summariseHookTimes(*table, HookEventKind::Click);
    EXPECT_EQ(clicks.medianUs, 2010u);
    EXPECT_EQ(clicks.p99Us, 2010u);
}

}  // namespace
