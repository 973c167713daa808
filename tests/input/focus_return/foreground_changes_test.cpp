// Which foreground changes still count as running, so that no key is sent into an attachment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/focus_return/focus_rules.h"
#include "input/focus_return/foreground_changes.h"

namespace {

// Windows stand for numbers here: the changes only hand them on.
WindowHandle windowNumbered(int number) {
    return reinterpret_cast<WindowHandle>(static_cast<intptr_t>(number));
}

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

// The changes that must not wait: one runner at a time, the latest waiting request next.
TEST(ForegroundChanges, RequestsWaitForTheRunnerUnlessItHangs) {
    enum class Op {
        Ask,    // request(target): startsRunner tells whether it starts a new runner
        Take,   // takeWaiting by the runner-th runner started: takes is the target, 0 for none
        Check,  // anyRunning: running
    };
    struct Step {
        Op op;
        int64_t atMs;
        int target = 0;
        bool startsRunner = false;
        size_t runner = 0;
        int takes = 0;
        bool running = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    constexpr int64_t LIMIT = FOCUS_RETURN_HANG_LIMIT_MS;
    const Case cases[] = {
        {.name = "idle: a request starts a runner, which ends with nothing waiting",
         .steps = {{.op = Op::Check, .atMs = 0, .running = false},
                   {.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Check, .atMs = 5, .running = true},
                   {.op = Op::Take, .atMs = 10, .runner = 0, .takes = 0},
                   {.op = Op::Check, .atMs = 10, .running = false},
                   {.op = Op::Ask, .atMs = 20, .target = 2, .startsRunner = true}}},
        {.name = "busy: requests wait, the latest replaces the earlier, the runner takes it",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Ask, .atMs = 10, .target = 2, .startsRunner = false},
                   {.op = Op::Ask, .atMs = 20, .target = 3, .startsRunner = false},
                   {.op = Op::Take, .atMs = 50, .runner = 0, .takes = 3},
                   {.op = Op::Check, .atMs = 60, .running = true},
                   {.op = Op::Take, .atMs = 100, .runner = 0, .takes = 0},
                   {.op = Op::Check, .atMs = 100, .running = false}}},
        {.name = "a taken request counts from when the runner took it",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Ask, .atMs = 10, .target = 2, .startsRunner = false},
                   {.op = Op::Take, .atMs = 900, .runner = 0, .takes = 2},
                   {.op = Op::Check, .atMs = 900 + LIMIT, .running = true},
                   {.op = Op::Ask, .atMs = 900 + LIMIT, .target = 3, .startsRunner = false}}},
        {.name = "the waiting request counts as running until it ran",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Ask, .atMs = 900, .target = 2, .startsRunner = false},
                   {.op = Op::Check, .atMs = LIMIT + 1, .running = true},
                   {.op = Op::Check, .atMs = 900 + LIMIT + 1, .running = false}}},
        {.name = "runner hung past the limit: one new runner, the hung one takes nothing",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Ask, .atMs = 500, .target = 2, .startsRunner = false},
                   {.op = Op::Check, .atMs = LIMIT, .running = true},
                   {.op = Op::Ask, .atMs = LIMIT + 1, .target = 3, .startsRunner = true},
                   {.op = Op::Ask, .atMs = LIMIT + 2, .target = 4, .startsRunner = false},
                   {.op = Op::Ask, .atMs = LIMIT + 3, .target = 5, .startsRunner = false},
                   {.op = Op::Take, .atMs = LIMIT + 50, .runner = 0, .takes = 0},
                   {.op = Op::Check, .atMs = LIMIT + 50, .running = true},
                   {.op = Op::Take, .atMs = LIMIT + 60, .runner = 1, .takes = 5},
                   {.op = Op::Take, .atMs = LIMIT + 70, .runner = 1, .takes = 0},
                   {.op = Op::Check, .atMs = LIMIT + 70, .running = false}}},
        {.name = "a hung runner no longer counts; the next request starts one that does",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Check, .atMs = LIMIT + 1, .running = false},
                   {.op = Op::Ask, .atMs = 3 * LIMIT, .target = 2, .startsRunner = true},
                   {.op = Op::Check, .atMs = 3 * LIMIT, .running = true},
                   {.op = Op::Ask, .atMs = 5 * LIMIT, .target = 3, .startsRunner = true},
                   {.op = Op::Take, .atMs = 5 * LIMIT + 10, .runner = 1, .takes = 0},
                   {.op = Op::Take, .atMs = 5 * LIMIT + 10, .runner = 0, .takes = 0},
                   {.op = Op::Check, .atMs = 5 * LIMIT + 10, .running = true},
                   {.op = Op::Take, .atMs = 5 * LIMIT + 20, .runner = 2, .takes = 0},
                   {.op = Op::Check, .atMs = 5 * LIMIT + 20, .running = false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForegroundChanges changes;
        std::vector<uint64_t> runners;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            if (step.op == Op::Ask) {
                const uint64_t runner = changes.request(windowNumbered(step.target), step.atMs);
                EXPECT_EQ(runner != 0, step.startsRunner);
                if (runner != 0) {
                    runners.push_back(runner);
                }
            } else if (step.op == Op::Take) {
                ASSERT_LT(step.runner, runners.size());
                WindowHandle next = nullptr;
                const bool took = changes.takeWaiting(runners[step.runner], step.atMs, next);
                EXPECT_EQ(took ? reinterpret_cast<intptr_t>(next) : 0, step.takes);
            } else {
                EXPECT_EQ(changes.anyRunning(step.atMs), step.running);
            }
        }
    }
}

// A change its caller runs and the runner count together: either one holds keys back.
TEST(ForegroundChanges, TheRunnerAndAChangeOfItsCallerCountTogether) {
    ForegroundChanges changes;
    const uint64_t runner = changes.request(windowNumbered(1), 0);
    const uint64_t own = changes.started(5);
    WindowHandle next = nullptr;
    EXPECT_FALSE(changes.takeWaiting(runner, 10, next));
    EXPECT_TRUE(changes.anyRunning(10));
    changes.ended(own);
    EXPECT_FALSE(changes.anyRunning(10));
    EXPECT_NE(changes.request(windowNumbered(2), 20), 0u);
    changes.started(20);
    EXPECT_FALSE(changes.takeWaiting(runner, 30, next)) << "an ended runner takes nothing";
}

}  // namespace
