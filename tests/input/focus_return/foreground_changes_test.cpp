// Which foreground changes still count as running, so that no key is sent into an attachment.
#include <gtest/gtest.h>

#include <vector>

#include "input/focus_return/focus_rules.h"
#include "input/focus_return/foreground_changes.h"

namespace {

TEST(ForegroundChanges, AChangeRunsFromItsRequestUntilItEndsOrHangsPastTheLimit) {
    struct Case {
        const char* name;
        std::vector<int64_t> startedAt;  // ms
        std::vector<size_t> ended;       // indices into startedAt
        int64_t askedAt;
        bool running;
    };
    const Case cases[] = {
        {.name = "none asked for", .startedAt = {}, .ended = {}, .askedAt = 0, .running = false},
        {.name = "asked for, not ended",
         .startedAt = {0},
         .ended = {},
         .askedAt = 5,
         .running = true},
        {.name = "ended", .startedAt = {0}, .ended = {0}, .askedAt = 5, .running = false},
        {.name = "hung at the limit",
         .startedAt = {0},
         .ended = {},
         .askedAt = FOCUS_RETURN_HANG_LIMIT_MS,
         .running = true},
        {.name = "hung past the limit",
         .startedAt = {0},
         .ended = {},
         .askedAt = FOCUS_RETURN_HANG_LIMIT_MS + 1,
         .running = false},
        {.name = "a later change ended, the earlier one hangs past the limit",
         .startedAt = {0, 900},
         .ended = {1},
         .askedAt = FOCUS_RETURN_HANG_LIMIT_MS + 1,
         .running = false},
        {.name = "a later change runs beside one hung past the limit",
         .startedAt = {0, 900},
         .ended = {},
         .askedAt = FOCUS_RETURN_HANG_LIMIT_MS + 1,
         .running = true},
        {.name = "an earlier change ended, a later one runs",
         .startedAt = {0, 10},
         .ended = {0},
         .askedAt = 20,
         .running = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForegroundChanges changes;
        std::vector<uint64_t> numbers;
        for (const int64_t at : c.startedAt) {
            numbers.push_back(changes.started(at));
        }
        for (const size_t i : c.ended) {
            changes.ended(numbers[i]);
        }
        EXPECT_EQ(changes.anyRunning(c.askedAt), c.running);
    }
}

// A change that never ends is forgotten once it no longer counts, and ending it later (or ending
// one twice) touches no other change.
TEST(ForegroundChanges, AHungChangeEndingLateLeavesTheOthersRunning) {
    ForegroundChanges changes;
    const uint64_t hung = changes.started(0);
    const uint64_t later = changes.started(FOCUS_RETURN_HANG_LIMIT_MS + 10);
    EXPECT_NE(hung, later);
    changes.ended(hung);
    changes.ended(hung);
    EXPECT_TRUE(changes.anyRunning(FOCUS_RETURN_HANG_LIMIT_MS + 20));
    changes.ended(later);
    EXPECT_FALSE(changes.anyRunning(FOCUS_RETURN_HANG_LIMIT_MS + 20));
}

}  // namespace
