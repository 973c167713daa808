// Which foreground changes still count as running, so that no key is sent into an attachment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/focus_return/focus_rules.h"
#include "input/focus_return/foreground_changes.h"

namespace {

// Windows stand for numbers here: the changes only hand them on.
WindowHandle windowNumbered(int number) {
    // The number goes through intptr_t and back unchanged, so the tests can cast a window handed
    // back by takeWaiting to intptr_t and compare it with the target number that was asked for.
    return reinterpret_cast<WindowHandle>(static_cast<intptr_t>(number));
}

// Each case starts changes at given times, ends some of them and asks anyRunning once; a change
// counts while it is no older than FOCUS_RETURN_HANG_LIMIT_MS. For example, a change started at 0
// still counts at LIMIT but no longer at LIMIT + 1.
TEST(ForegroundChanges, AChangeRunsFromItsRequestUntilItEndsOrHangsPastTheLimit) {
    struct Case {
        const char* name;
        // Start times, one change started per entry and in this order, so an entry's index also
        // picks the number kept for it.
        std::vector<int64_t> startedAt;  // ms
        // Positions in startedAt, not the numbers startedInTurn handed back; the loop below maps
        // one to the other.
        std::vector<size_t> ended;       // indices into startedAt
        // Time passed to anyRunning after all starts and ends are done.
        int64_t askedAt;
        bool running;
    };
    // Cases six and seven share the times 0 and 900 and differ only in whether the change at 900
    // ended. At LIMIT + 1 the change from 900 is still within the limit, so running follows it
    // alone and the hung change from 0 never decides the answer.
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
    // Each case gets a fresh ForegroundChanges, so no change started in one case counts in the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForegroundChanges changes;
        std::vector<uint64_t> numbers;
        // Both times passed are the start time; with no runner requested, each start here is
        // expected to be handed a number.
        for (const int64_t at : c.startedAt) {
            numbers.push_back(changes.startedInTurn(at, at));
        }
        // ended takes the number startedInTurn returned, so indices are translated through
        // numbers.
        for (const size_t i : c.ended) {
            changes.ended(numbers[i]);
        }
        EXPECT_EQ(changes.anyRunning(c.askedAt), c.running);
    }
}

// A change that never ends is forgotten once it no longer counts, and ending it later (or ending
// one twice) touches no other change.
TEST(ForegroundChanges, AHungChangeEndingLateLeavesTheOthersRunning) {
    // The second change starts 10 ms past the limit, when the first one no longer counts.
    ForegroundChanges changes;
    const uint64_t hung = changes.startedInTurn(0, 0);
    const uint64_t later =
        changes.startedInTurn(FOCUS_RETURN_HANG_LIMIT_MS + 10, FOCUS_RETURN_HANG_LIMIT_MS + 10);
    // Numbers must differ, or ending the hung change could end the later one.
    EXPECT_NE(hung, later);
    changes.ended(hung);
    // Ending the same number twice must be harmless and touch nothing else.
    changes.ended(hung);
    // At LIMIT + 20 the later change is 10 ms old, so it alone makes this true.
    EXPECT_TRUE(changes.anyRunning(FOCUS_RETURN_HANG_LIMIT_MS + 20));
    changes.ended(later);
    // With both ended nothing counts, even though the hung change was ended only after it stopped
    // counting.
    EXPECT_FALSE(changes.anyRunning(FOCUS_RETURN_HANG_LIMIT_MS + 20));
}

// The changes that must not wait: one runner at a time, taking the waiting requests in the order
// asked; of the other requests only the latest waits, a copy's is never replaced, and once a
// copy's change ran the others wait until its copies are sent.
TEST(ForegroundChanges, RequestsWaitForTheRunnerAndBehindACopysWindow) {
    // Each step drives one call on ForegroundChanges and states what that call must return.
    enum class Op {
        Ask,    // request(target, copy): startsRunner tells whether it starts a new runner
        Take,   // takeWaiting by the runner-th runner started: step, and takes for Run
        Sent,   // copiesSent
        Check,  // anyRunning: running
    };
    // Fields have defaults, so a step lists only what its op uses; runner defaults to the first
    // runner started, and takes is checked only when the step is Run.
    struct Step {
        Op op;
        int64_t atMs;
        int target = 0;
        bool copy = false;
        bool startsRunner = false;
        // Index into runners, which holds each nonzero number request returned, in the order they
        // came.
        size_t runner = 0;
        RunnerStep step = RunnerStep::Done;
        // Target number of the window takeWaiting must hand out in next.
        int takes = 0;
        bool running = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Short names keep the step tables readable; LIMIT is the same limit the first test checks.
    constexpr int64_t LIMIT = FOCUS_RETURN_HANG_LIMIT_MS;
    constexpr RunnerStep RUN = RunnerStep::Run;
    constexpr RunnerStep HOLD = RunnerStep::Hold;
    constexpr RunnerStep DONE = RunnerStep::Done;
    // In the hung-runner case, the runner started at 0 stops counting at LIMIT + 1, so the request
    // there starts runner 1. Requests 4 and 5 then wait, runner 0 gets Done, and runner 1 takes
    // only 5, the latest. In the copy cases, Hold means the copy's window stays in front. While
    // held, anyRunning is false until copiesSent, after which the waiting request counts again.
    const Case cases[] = {
        {.name = "idle: a request starts a runner, which takes it and ends with nothing waiting",
         .steps = {{.op = Op::Check, .atMs = 0, .running = false},
                   {.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Check, .atMs = 1, .running = true},
                   {.op = Op::Take, .atMs = 2, .step = RUN, .takes = 1},
                   {.op = Op::Check, .atMs = 5, .running = true},
                   {.op = Op::Take, .atMs = 10, .step = DONE},
                   {.op = Op::Check, .atMs = 10, .running = false},
                   {.op = Op::Ask, .atMs = 20, .target = 2, .startsRunner = true}}},
        {.name = "busy: requests wait, the latest replaces the earlier, the runner takes it",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 10, .target = 2, .startsRunner = false},
                   {.op = Op::Ask, .atMs = 20, .target = 3, .startsRunner = false},
                   {.op = Op::Take, .atMs = 50, .step = RUN, .takes = 3},
                   {.op = Op::Check, .atMs = 60, .running = true},
                   {.op = Op::Take, .atMs = 100, .step = DONE},
                   {.op = Op::Check, .atMs = 100, .running = false}}},
        {.name = "a taken request counts from when the runner took it",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 10, .target = 2, .startsRunner = false},
                   {.op = Op::Take, .atMs = 900, .step = RUN, .takes = 2},
                   {.op = Op::Check, .atMs = 900 + LIMIT, .running = true},
                   {.op = Op::Ask, .atMs = 900 + LIMIT, .target = 3, .startsRunner = false}}},
        {.name = "the waiting request counts as running until it ran",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 900, .target = 2, .startsRunner = false},
                   {.op = Op::Check, .atMs = LIMIT + 1, .running = true},
                   {.op = Op::Check, .atMs = 900 + LIMIT + 1, .running = false}}},
        {.name = "runner hung past the limit: one new runner, the hung one takes nothing",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 500, .target = 2, .startsRunner = false},
                   {.op = Op::Check, .atMs = LIMIT, .running = true},
                   {.op = Op::Ask, .atMs = LIMIT + 1, .target = 3, .startsRunner = true},
                   {.op = Op::Ask, .atMs = LIMIT + 2, .target = 4, .startsRunner = false},
                   {.op = Op::Ask, .atMs = LIMIT + 3, .target = 5, .startsRunner = false},
                   {.op = Op::Take, .atMs = LIMIT + 50, .runner = 0, .step = DONE},
                   {.op = Op::Check, .atMs = LIMIT + 50, .running = true},
                   {.op = Op::Take, .atMs = LIMIT + 60, .runner = 1, .step = RUN, .takes = 5},
                   {.op = Op::Take, .atMs = LIMIT + 70, .runner = 1, .step = DONE},
                   {.op = Op::Check, .atMs = LIMIT + 70, .running = false}}},
        {.name = "a hung runner no longer counts; the next request starts one that does",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Check, .atMs = LIMIT + 1, .running = false},
                   {.op = Op::Ask, .atMs = 3 * LIMIT, .target = 2, .startsRunner = true},
                   {.op = Op::Check, .atMs = 3 * LIMIT, .running = true},
                   {.op = Op::Ask, .atMs = 5 * LIMIT, .target = 3, .startsRunner = true},
                   {.op = Op::Take, .atMs = 5 * LIMIT + 10, .runner = 1, .step = DONE},
                   {.op = Op::Take, .atMs = 5 * LIMIT + 10, .runner = 0, .step = DONE},
                   {.op = Op::Check, .atMs = 5 * LIMIT + 10, .running = true},
                   {.op = Op::Take, .atMs = 5 * LIMIT + 20, .runner = 2, .step = RUN, .takes = 3},
                   {.op = Op::Take, .atMs = 5 * LIMIT + 30, .runner = 2, .step = DONE},
                   {.op = Op::Check, .atMs = 5 * LIMIT + 30, .running = false}}},
        {.name = "a mouse asking while a copy's change runs waits until the copies are sent",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .copy = true, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 5, .target = 2, .startsRunner = false},
                   {.op = Op::Ask, .atMs = 6, .target = 3, .startsRunner = false},
                   {.op = Op::Check, .atMs = 8, .running = true},
                   {.op = Op::Take, .atMs = 10, .step = HOLD},
                   {.op = Op::Check, .atMs = 10, .running = false},
                   {.op = Op::Take, .atMs = 12, .step = HOLD},
                   {.op = Op::Sent, .atMs = 13},
                   {.op = Op::Check, .atMs = 13, .running = true},
                   {.op = Op::Take, .atMs = 15, .step = RUN, .takes = 3},
                   {.op = Op::Take, .atMs = 20, .step = DONE}}},
        {.name = "a mouse asking before a copy's change ran neither replaces it nor overtakes it",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 5, .target = 2, .copy = true, .startsRunner = false},
                   {.op = Op::Ask, .atMs = 6, .target = 3, .startsRunner = false},
                   {.op = Op::Take, .atMs = 10, .step = RUN, .takes = 2},
                   {.op = Op::Take, .atMs = 12, .step = HOLD},
                   {.op = Op::Sent, .atMs = 13},
                   {.op = Op::Take, .atMs = 14, .step = RUN, .takes = 3},
                   {.op = Op::Take, .atMs = 16, .step = DONE}}},
        {.name = "the others asked before a copy run first; the copy's window then stays",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 5, .target = 2, .startsRunner = false},
                   {.op = Op::Ask, .atMs = 6, .target = 3, .copy = true, .startsRunner = false},
                   {.op = Op::Take, .atMs = 10, .step = RUN, .takes = 2},
                   {.op = Op::Take, .atMs = 12, .step = RUN, .takes = 3},
                   {.op = Op::Take, .atMs = 14, .step = DONE},
                   {.op = Op::Ask, .atMs = 20, .target = 4, .startsRunner = true},
                   {.op = Op::Check, .atMs = 20, .running = false},
                   {.op = Op::Take, .atMs = 21, .runner = 1, .step = HOLD},
                   {.op = Op::Sent, .atMs = 22},
                   {.op = Op::Take, .atMs = 23, .runner = 1, .step = RUN, .takes = 4}}},
        {.name = "a copy's window stays no longer than a hung change would hold the others",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .copy = true, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 5, .target = 2, .startsRunner = false},
                   {.op = Op::Take, .atMs = 10, .step = HOLD},
                   {.op = Op::Take, .atMs = 10 + LIMIT, .step = HOLD},
                   {.op = Op::Check, .atMs = 10 + LIMIT, .running = false},
                   {.op = Op::Take, .atMs = 11 + LIMIT, .step = RUN, .takes = 2}}},
        {.name = "the next copy's request ends the hold and replaces an earlier copy's",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .copy = true, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 5, .target = 2, .startsRunner = false},
                   {.op = Op::Take, .atMs = 10, .step = HOLD},
                   {.op = Op::Ask, .atMs = 12, .target = 3, .copy = true, .startsRunner = false},
                   {.op = Op::Ask, .atMs = 13, .target = 4, .copy = true, .startsRunner = false},
                   {.op = Op::Take, .atMs = 14, .step = RUN, .takes = 2},
                   {.op = Op::Take, .atMs = 16, .step = RUN, .takes = 4},
                   {.op = Op::Take, .atMs = 18, .step = DONE}}},
        {.name = "the next copy asked while the earlier copy's change still runs is not held",
         .steps = {{.op = Op::Ask, .atMs = 0, .target = 1, .copy = true, .startsRunner = true},
                   {.op = Op::Take, .atMs = 0, .step = RUN, .takes = 1},
                   {.op = Op::Ask, .atMs = 5, .target = 2, .copy = true, .startsRunner = false},
                   {.op = Op::Ask, .atMs = 6, .target = 3, .startsRunner = false},
                   {.op = Op::Take, .atMs = 10, .step = RUN, .takes = 2},
                   {.op = Op::Take, .atMs = 12, .step = HOLD},
                   {.op = Op::Sent, .atMs = 13},
                   {.op = Op::Take, .atMs = 14, .step = RUN, .takes = 3}}},
    };
    // Steps run in order against one ForegroundChanges per case, so each step's result depends on
    // every step before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForegroundChanges changes;
        // Filled only when request starts a runner, so Step.runner counts runners started, not
        // requests made.
        std::vector<uint64_t> runners;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            // Nested under the case name, so a failure shows both the case and the step number.
            SCOPED_TRACE("step " + std::to_string(i));
            if (step.op == Op::Ask) {
                // request returns 0 when an existing runner will take the request, and a new
                // runner's number otherwise.
                const uint64_t runner =
                    changes.request(windowNumbered(step.target), step.atMs, step.copy);
                EXPECT_EQ(runner != 0, step.startsRunner);
                if (runner != 0) {
                    runners.push_back(runner);
                }
            } else if (step.op == Op::Take) {
                // ASSERT_LT returns from the test body, so a step naming a runner that was never
                // started stops before runners is indexed past its end.
                ASSERT_LT(step.runner, runners.size());
                WindowHandle next = nullptr;
                // next is an out parameter; the window is read from it only when the step is Run.
                const RunnerStep taken = changes.takeWaiting(runners[step.runner], step.atMs, next);
                EXPECT_EQ(taken, step.step);
                // Only Run hands a window on; Hold and Done leave next unchecked.
                if (taken == RUN) {
                    EXPECT_EQ(reinterpret_cast<intptr_t>(next), step.takes);
                }
            } else if (step.op == Op::Sent) {
                // Reports the copies as sent, which lets the changes held behind a copy's window
                // go ahead.
                changes.copiesSent();
            } else {
                // Check is the remaining op, reached by anything that is not Ask, Take or Sent.
                EXPECT_EQ(changes.anyRunning(step.atMs), step.running);
            }
        }
    }
}

// A change its caller runs and the runner's take turns, and either one holds keys back.
TEST(ForegroundChanges, AChangeOfItsCallerAndTheRunnersTakeTurns) {
    // startedInTurn returns 0 while it is not the caller's turn, and a number to pass to ended
    // when it is.
    ForegroundChanges changes;
    // With no copy flag given and the object idle, this starts a runner and returns its number.
    const uint64_t runner = changes.request(windowNumbered(1), 0);
    WindowHandle next = nullptr;
    EXPECT_EQ(changes.takeWaiting(runner, 0, next), RunnerStep::Run);
    // The runner has taken window 1 and not yet reported Done, so the caller's change must not
    // start.
    EXPECT_EQ(changes.startedInTurn(5, 5), 0u) << "the runner changes the focus";
    EXPECT_EQ(changes.takeWaiting(runner, 10, next), RunnerStep::Done);
    // The runner is done, so the caller's change starts and is given a number.
    const uint64_t own = changes.startedInTurn(10, 5);
    EXPECT_NE(own, 0u);
    // The first runner ended, so this request starts a new runner rather than waiting for the old
    // one.
    const uint64_t second = changes.request(windowNumbered(2), 12);
    EXPECT_NE(second, 0u);
    // The runner must hold while the caller's change runs, and keys stay held back meanwhile.
    EXPECT_EQ(changes.takeWaiting(second, 12, next), RunnerStep::Hold) << "the caller's runs";
    EXPECT_TRUE(changes.anyRunning(12));
    // Ending the caller's change gives the turn back to the runner, which at 14 takes window 2.
    changes.ended(own);
    EXPECT_EQ(changes.takeWaiting(second, 14, next), RunnerStep::Run);
    EXPECT_EQ(reinterpret_cast<intptr_t>(next), 2);
    // takeWaiting with the number of a runner that already got Done still answers Done and hands
    // out nothing.
    EXPECT_EQ(changes.takeWaiting(runner, 30, next), RunnerStep::Done)
        << "an ended runner takes nothing";
}

// A change its caller runs waits while a copy's window stays in front, as long as a hung change
// would hold it at most.
TEST(ForegroundChanges, AChangeOfItsCallerWaitsBehindACopysWindow) {
    // Both passes start with a copy's change run and done at 10; they differ in whether copiesSent
    // is ever called.
    constexpr int64_t LIMIT = FOCUS_RETURN_HANG_LIMIT_MS;
    for (const bool sent : {true, false}) {
        SCOPED_TRACE(sent ? "the copies are sent" : "the copies are never said to be sent");
        ForegroundChanges changes;
        // The third argument marks the request as a copy's.
        const uint64_t runner = changes.request(windowNumbered(1), 0, true);
        WindowHandle next = nullptr;
        EXPECT_EQ(changes.takeWaiting(runner, 0, next), RunnerStep::Run);
        EXPECT_EQ(changes.takeWaiting(runner, 10, next), RunnerStep::Done);
        // The copy's window stays in front after its runner is done, so the caller's change must
        // wait.
        EXPECT_EQ(changes.startedInTurn(12, 12), 0u);
        if (sent) {
            // The first runner got Done, so this copy's request starts runner second.
            const uint64_t second = changes.request(windowNumbered(2), 12, true);
            // A waiting copy's request blocks the caller just as a running change does.
            EXPECT_EQ(changes.startedInTurn(12, 12), 0u) << "a copy's request waits";
            EXPECT_EQ(changes.takeWaiting(second, 12, next), RunnerStep::Run);
            EXPECT_EQ(changes.takeWaiting(second, 13, next), RunnerStep::Done);
            // After the second copy's change ran, its window holds the caller until copiesSent.
            EXPECT_EQ(changes.startedInTurn(13, 12), 0u);
            changes.copiesSent();
            // Once the copies are reported sent, the caller's change starts.
            EXPECT_NE(changes.startedInTurn(13, 12), 0u);
        } else {
            // Without copiesSent, the hold that began when the runner got Done at 10 still blocks
            // at 10 + LIMIT and has lapsed by 13 + LIMIT.
            EXPECT_EQ(changes.startedInTurn(10 + LIMIT, 12), 0u);
            EXPECT_NE(changes.startedInTurn(13 + LIMIT, 12), 0u);
        }
    }
}

// While a copy keeps its window in front, another user's request, run by the runner or by its
// caller, waits to bring its window once the copies are out.
TEST(ForegroundChanges, AnotherRequestWaitsBehindACopysWindow) {
    // otherChangeWaits tells whether a change other than the copy's is waiting, either a request
    // for the runner or a caller waiting for its turn.
    ForegroundChanges changes;
    const uint64_t runner = changes.request(windowNumbered(1), 0, true);
    // The only request so far is the copy's own, so nothing else waits.
    EXPECT_FALSE(changes.otherChangeWaits(0)) << "only the copy's request";
    WindowHandle next = nullptr;
    EXPECT_EQ(changes.takeWaiting(runner, 0, next), RunnerStep::Run);
    // The runner is busy with the copy's change, so this request waits for it and starts no
    // runner.
    EXPECT_EQ(changes.request(windowNumbered(2), 5), 0u);
    EXPECT_TRUE(changes.otherChangeWaits(5));
    // The copy's window holds the runner, and the request from 5 keeps waiting behind it.
    EXPECT_EQ(changes.takeWaiting(runner, 10, next), RunnerStep::Hold);
    EXPECT_TRUE(changes.otherChangeWaits(10));
    changes.copiesSent();
    // After copiesSent the runner takes the waiting request, so it no longer waits.
    EXPECT_EQ(changes.takeWaiting(runner, 12, next), RunnerStep::Run);
    EXPECT_FALSE(changes.otherChangeWaits(12)) << "it runs";
    // callerWaits sets whether a caller is waiting for its turn; it alone makes otherChangeWaits
    // true here, and clearing it makes it false again.
    changes.callerWaits(true);
    EXPECT_TRUE(changes.otherChangeWaits(12)) << "a caller waits for its turn";
    changes.callerWaits(false);
    EXPECT_FALSE(changes.otherChangeWaits(12));
}

}  // namespace
