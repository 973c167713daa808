// Where the keyboard-hook library's hook is loaded, and so which applications can ask.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <vector>

#include "input/multi_keyboard/library_reach.h"
#include "tests/input/multi_keyboard/fake_keyboard_input_services.h"

namespace {

// The four levels rise in this order, and only their order matters to the table below: a process
// is reached when its level is at or under the installer's, so a SYSTEM installer reaches a HIGH
// process while a MEDIUM one does not.
constexpr uint32_t LOW = 0x1000;
constexpr uint32_t MEDIUM = 0x2000;
constexpr uint32_t HIGH = 0x3000;
constexpr uint32_t SYSTEM = 0x4000;

// One case for libraryHookReaches: the installing process's standing, the asking process's
// standing and the expected answer, with the name printed on a failure.
struct ReachRow {
    const char* name;
    ProcessStanding installer;
    ProcessStanding process;
    bool reaches;
};

// The last row's second field marks its LOW process as an app container, and it is not reached
// even though LOW is under the installer's MEDIUM.
TEST(LibraryReach, TheHookIsLoadedOnlyAtOrBelowTheInstallersLevelAndOutsideAppContainers) {
    const ReachRow rows[] = {
        {.name = "the same level", .installer = {MEDIUM}, .process = {MEDIUM}, .reaches = true},
        {.name = "a lower level", .installer = {MEDIUM}, .process = {LOW}, .reaches = true},
        {.name = "an elevated application",
         .installer = {MEDIUM},
         .process = {HIGH},
         .reaches = false},
        {.name = "an elevated one from the service's copy",
         .installer = {SYSTEM},
         .process = {HIGH},
         .reaches = true},
        {.name = "an app container",
         .installer = {MEDIUM},
         .process = {LOW, true},
         .reaches = false},
    };
    for (const ReachRow& row : rows) {
        EXPECT_EQ(libraryHookReaches(row.installer, row.process), row.reaches) << row.name;
    }
}

TEST(LibraryReach, AnApplicationWhoseStandingCannotBeReadCanAsk) {
    // Standings are cached between calls, so the cache is cleared first; otherwise an earlier
    // test's reading of thread 0xA0 could answer here.
    forgetThreadStandings();
    class Unreadable : public FakeKeyboardInputServices {
      public:
        // Every read fails, and the test expects applicationCanAsk to answer true, so an
        // application whose standing cannot be read is not shut out.
        std::optional<ProcessStanding> standingOfThread(uint32_t) override { return std::nullopt; }
    } unreadable;
    EXPECT_TRUE(applicationCanAsk(0xA0, unreadable));
    // The unreadable answer for 0xA0 is itself kept, so without this clearing the elevated check
    // below would get the cached answer instead of a fresh read.
    forgetThreadStandings();  // another system, with the same thread ids
    FakeKeyboardInputServices services;
    // The fake reports thread 0xA0 as above the program's own integrity, so it cannot ask, while
    // the unmarked 0xB0 still can.
    services.aboveOwnIntegrity.insert(0xA0);
    EXPECT_FALSE(applicationCanAsk(0xA0, services));
    EXPECT_TRUE(applicationCanAsk(0xB0, services));
    EXPECT_TRUE(applicationCanAsk(0, services)) << "no thread has the focus";
}

// The fake's standings, counting the reads per thread; an unreadable thread reads as nothing.
class CountingStandings : public FakeKeyboardInputServices {
  public:
    // Counts calls per thread id, so a row can prove that the cache served a key without a read.
    std::map<uint32_t, int> reads;
    std::set<uint32_t> unreadable;
    // Counts every call, unreadable ones included, before answering.
    std::optional<ProcessStanding> standingOfThread(uint32_t thread) override {
        ++reads[thread];
        if (unreadable.count(thread) != 0) {
            return std::nullopt;
        }
        return FakeKeyboardInputServices::standingOfThread(thread);
    }
};

// Each row's services mark ELEVATED as above the program's own integrity and make UNREADABLE
// unreadable; the other two are ordinary applications.
constexpr uint32_t TYPED_INTO = 0xA0;
constexpr uint32_t OTHER = 0xB0;
constexpr uint32_t ELEVATED = 0xE0;
constexpr uint32_t UNREADABLE = 0xF0;

// A key-down typed into the thread's application, atMs after the row's first key.
struct KeyInto {
    uint32_t thread;
    // An offset from the row's start clock; a negative one models the clock being set back.
    int64_t atMs = 0;
};

struct StandingReadRow {
    const char* name;
    std::vector<KeyInto> keys;
    // Expected read counts for the threads named here only; others go unchecked.
    std::map<uint32_t, int> reads;
};

// Threads first to last in turn, 10 ms apart from startMs.
std::vector<KeyInto> inTurn(uint32_t first, uint32_t last, int64_t startMs) {
    // For example, first 2, last 4 and startMs 900 give keys into thread 2 at 900, thread 3 at 910
    // and thread 4 at 920.
    std::vector<KeyInto> keys;
    for (uint32_t thread = first; thread <= last; ++thread) {
        keys.push_back({.thread = thread, .atMs = startMs + 10 * (thread - first)});
    }
    return keys;
}

std::vector<KeyInto> operator+(std::vector<KeyInto> keys, const std::vector<KeyInto>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

TEST(LibraryReach, AThreadsStandingIsReadOnceForTheKeysOfAWhile) {
    constexpr int64_t KEPT = THREAD_STANDING_KEPT_MS;
    const auto kept = static_cast<uint32_t>(THREAD_STANDINGS_KEPT);
    // Traces: a key at KEPT-1 uses the first read but one at KEPT reads again, so a reading lasts
    // under KEPT ms. A key at -5000 reads again. In the last row thread 1 is read again at KEPT,
    // which makes thread 2 (read at 900) the oldest. Thread kept+1 then pushes thread 2 out, so
    // thread 2 is read again at KEPT+30 although its reading is younger than KEPT.
    const StandingReadRow rows[] = {
        {.name = "keys typed in a row into one application",
         .keys = {{TYPED_INTO, 0}, {TYPED_INTO, 120}, {TYPED_INTO, 200}, {TYPED_INTO, 500}},
         .reads = {{TYPED_INTO, 1}}},
        {.name = "a key just before the read's time is up, one as it is up, one after",
         .keys =
             {{TYPED_INTO, 0}, {TYPED_INTO, KEPT - 1}, {TYPED_INTO, KEPT}, {TYPED_INTO, KEPT + 1}},
         .reads = {{TYPED_INTO, 2}}},
        {.name = "typing after a long pause",
         .keys = {{TYPED_INTO, 0}, {TYPED_INTO, 60'000}},
         .reads = {{TYPED_INTO, 2}}},
        {.name = "the clock set back",
         .keys = {{TYPED_INTO, 0}, {TYPED_INTO, -5'000}, {TYPED_INTO, -4'990}},
         .reads = {{TYPED_INTO, 2}}},
        {.name = "three applications in turn",
         .keys = {{TYPED_INTO, 0},
                  {OTHER, 10},
                  {TYPED_INTO, 20},
                  {OTHER, 30},
                  {ELEVATED, 40},
                  {ELEVATED, 50},
                  {TYPED_INTO, 60}},
         .reads = {{TYPED_INTO, 1}, {OTHER, 1}, {ELEVATED, 1}}},
        {.name = "an application whose standing cannot be read",
         .keys = {{UNREADABLE, 0}, {UNREADABLE, 10}, {UNREADABLE, KEPT + 10}},
         .reads = {{UNREADABLE, 2}}},
        {.name = "as many applications as are kept, then the first again",
         .keys = inTurn(1, kept, 0) + std::vector<KeyInto>{{1, 500}},
         .reads = {{1, 1}}},
        {.name = "one more than are kept: the first read makes room",
         .keys = inTurn(1, kept + 1, 0) + std::vector<KeyInto>{{kept + 1, 500}, {1, 510}},
         .reads = {{1, 2}, {kept + 1, 1}}},
        {.name = "a thread read again counts as read last when one more makes room",
         .keys =
             std::vector<KeyInto>{{1, 0}} + inTurn(2, kept, 900) +
             std::vector<KeyInto>{{1, KEPT}, {kept + 1, KEPT + 10}, {1, KEPT + 20}, {2, KEPT + 30}},
         .reads = {{1, 2}, {2, 2}, {kept + 1, 1}}},
    };
    for (const StandingReadRow& row : rows) {
        // Each row starts from an empty cache and fresh counters, so its reads belong to it alone.
        forgetThreadStandings();
        CountingStandings services;
        services.aboveOwnIntegrity.insert(ELEVATED);
        services.unreadable.insert(UNREADABLE);
        const int64_t start = services.clock;
        for (const KeyInto& key : row.keys) {
            services.clock = start + key.atMs;
            // Only ELEVATED is refused; the unreadable thread is let through.
            EXPECT_EQ(applicationCanAsk(key.thread, services), key.thread != ELEVATED)
                << row.name << ", thread " << std::hex << key.thread << std::dec << " at "
                << key.atMs;
        }
        for (const auto& [thread, reads] : row.reads) {
            EXPECT_EQ(services.reads[thread], reads)
                << row.name << ", thread " << std::hex << thread;
        }
    }
}

TEST(LibraryReach, AThreadIdTakenByAnElevatedApplicationIsReadAfreshOnceTheReadIsOld) {
    forgetThreadStandings();
    CountingStandings services;
    EXPECT_TRUE(applicationCanAsk(TYPED_INTO, services));
    // The application ends and an elevated one's thread gets its id.
    services.aboveOwnIntegrity.insert(TYPED_INTO);
    // A reading exactly KEPT ms old is not used, so the new elevated standing is read and the ask
    // is refused.
    services.clock += THREAD_STANDING_KEPT_MS;
    EXPECT_FALSE(applicationCanAsk(TYPED_INTO, services));
}

TEST(LibraryReach, ForgottenStandingsAreReadAgainAtTheSameTime) {
    // Each run of the desktop model starts its clock at the same time, with the same thread ids.
    forgetThreadStandings();
    CountingStandings first;
    first.aboveOwnIntegrity.insert(TYPED_INTO);
    EXPECT_FALSE(applicationCanAsk(TYPED_INTO, first));
    // Both fakes start at the same clock with the same thread id, so without this clearing the
    // second would get the first's cached refusal and would not read.
    forgetThreadStandings();
    CountingStandings second;
    EXPECT_TRUE(applicationCanAsk(TYPED_INTO, second));
    EXPECT_EQ(second.reads[TYPED_INTO], 1);
}

}  // namespace
