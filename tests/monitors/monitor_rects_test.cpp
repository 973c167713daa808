// The monitor list: ordering by the user's monitor order, and rebuilding aside.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <thread>
#include <vector>

#include "tests/monitors/monitor_fixtures.h"

namespace {

// Collects each monitor's deviceId in list order, so a whole ordering can be checked with a single
// EXPECT_EQ.
std::vector<std::string> idsOf(const MonitorRects::List& infos) {
    std::vector<std::string> ids;
    for (const auto& info : infos) {
        ids.push_back(info.deviceId);
    }
    return ids;
}

// Builds one 100 x 100 monitor per id, side by side from x = 0: for {"A", "B"}, A spans 0..100 and
// B spans 100..200. The rectangles differ even when ids repeat, so a test can still tell two
// monitors with the same id apart.
MonitorRects::List enumerated(const std::vector<std::string>& ids) {
    MonitorRects::List infos;
    int left = 0;
    for (const auto& id : ids) {
        infos.push_back(monitorAt(left, 0, left + 100, 100, id));
        left += 100;
    }
    return infos;
}

// One table row: the test-name suffix, the ids in enumeration order, the (id, number) ordering,
// and the ids expected after sorting.
struct OrderingCase {
    const char* name;
    std::vector<std::string> enumeration;
    MonitorOrdering ordering;
    std::vector<std::string> expected;
};

// gtest finds this overload by argument-dependent lookup and prints only the case name, not its
// vectors.
void PrintTo(const OrderingCase& c, std::ostream* out) {
    *out << c.name;
}

class MonitorOrderingTable : public ::testing::TestWithParam<OrderingCase> {};

// The table expects ids with a positive number first, in ascending number order. Ids with no entry
// come next, in enumeration order, and ids numbered 0 or below come last, also in enumeration
// order. For a repeated id the first entry counts, and entries for absent ids are ignored. For
// example, D = 3 and B = 1 give B, D, then A and C in enumeration order.
TEST_P(MonitorOrderingTable, SortsNumberedThenUnnamedThenExcluded) {
    const OrderingCase& c = GetParam();
    MonitorRects::List infos = enumerated(c.enumeration);
    MonitorRects::sortByMonitorOrdering(infos, c.ordering);
    EXPECT_EQ(idsOf(infos), c.expected);
}

// The name lambda turns each case name into the test name, so the names use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Orderings, MonitorOrderingTable,
    ::testing::Values(
        OrderingCase{"empty_keeps_enumeration", {"A", "B", "C"}, {}, {"A", "B", "C"}},
        OrderingCase{"some_numbered_first_by_number",
                     {"A", "B", "C", "D"},
                     {{"D", 3}, {"B", 1}},
                     {"B", "D", "A", "C"}},
        OrderingCase{"excluded_last_and_stable",
                     {"X1", "A", "X2", "B"},
                     {{"X2", 0}, {"X1", 0}},
                     {"A", "B", "X1", "X2"}},
        OrderingCase{"excluded_after_numbered_and_unnamed",
                     {"X", "A", "N"},
                     {{"X", 0}, {"N", 1}},
                     {"N", "A", "X"}},
        OrderingCase{"same_number_keeps_enumeration",
                     {"A", "B", "C"},
                     {{"C", 1}, {"B", 1}},
                     {"B", "C", "A"}},
        OrderingCase{"duplicate_id_first_occurrence_wins_excluded",
                     {"A", "B", "C"},
                     {{"B", 0}, {"B", 2}, {"C", 1}},
                     {"C", "A", "B"}},
        OrderingCase{"duplicate_id_first_occurrence_wins_numbered",
                     {"A", "B", "C"},
                     {{"B", 2}, {"B", 0}, {"C", 1}},
                     {"C", "B", "A"}},
        OrderingCase{"negative_number_counts_as_excluded", {"A", "B"}, {{"A", -4}}, {"B", "A"}},
        OrderingCase{
            "ordering_names_absent_monitors", {"A", "B"}, {{"Z", 1}, {"B", 2}}, {"B", "A"}},
        OrderingCase{"two_unknown_edid_share_one_entry",
                     {"A", "UnknownEDID", "B", "UnknownEDID"},
                     {{"UnknownEDID", 1}},
                     {"UnknownEDID", "UnknownEDID", "A", "B"}}),
    [](const ::testing::TestParamInfo<OrderingCase>& info) { return info.param.name; });

// Both unknown monitors are numbered 0 and share one entry, so both sort last. Only their
// rectangles (left 0 and 20) show that the first one enumerated stays first.
TEST(MonitorOrdering, UnknownEdidMonitorsKeepEnumerationOrderBetweenThem) {
    MonitorRects::List infos = {monitorAt(0, 0, 10, 10, "UnknownEDID"),
                                monitorAt(10, 0, 20, 10, "A"),
                                monitorAt(20, 0, 30, 10, "UnknownEDID")};
    MonitorRects::sortByMonitorOrdering(infos, {{"UnknownEDID", 0}});
    ASSERT_EQ(idsOf(infos), (std::vector<std::string>{"A", "UnknownEDID", "UnknownEDID"}));
    EXPECT_EQ(infos[1].rect.left, 0);
    EXPECT_EQ(infos[2].rect.left, 20);
}

class MonitorListTest : public MonitorStateTest {};

// The one-argument update reads the shared monitorOrdering. C = 1 goes first, B has no entry and
// goes next, and A = 0 is excluded to the end. currentMonitorIds must report that same order.
TEST_F(MonitorListTest, UpdateUsesTheProgramsMonitorOrdering) {
    system.monitors = enumerated({"A", "B", "C"});
    {
        // monitorOrdering is shared state, so it is written only while holding
        // monitorOrderingMutex.
        std::lock_guard<std::mutex> lock(monitorOrderingMutex);
        monitorOrdering = {{"C", 1}, {"A", 0}};
    }
    monitorRects.update(system);
    EXPECT_EQ(idsOf(*monitorRects.monitorInfos()), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(currentMonitorIds(), (std::vector<std::string>{"C", "B", "A"}));
}

// `before` keeps the list returned before the second update. The test expects update to install a
// new list rather than change the one a reader still holds.
TEST_F(MonitorListTest, ARebuildLeavesTheListAReaderHoldsUntouched) {
    system.monitors = enumerated({"A", "B", "C"});
    monitorRects.update(system);
    const auto before = monitorRects.monitorInfos();
    system.monitors = enumerated({"D", "E"});
    monitorRects.update(system);
    EXPECT_EQ(idsOf(*before), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(idsOf(*monitorRects.monitorInfos()), (std::vector<std::string>{"D", "E"}));
}

// Readers on other threads see either the old list or the new one, never one being rebuilt.
TEST_F(MonitorListTest, ReadersDuringRebuildsSeeWholeLists) {
    // Three readers repeatedly copy the current ids while the main thread switches between a
    // three-monitor and a two-monitor system 2000 times. Any snapshot that is neither whole list
    // counts as torn. An empty list is allowed because a reader can run before the first update.
    const MonitorRects::List three = enumerated({"A", "B", "C"});
    const MonitorRects::List two = enumerated({"D", "E"});
    FakeMonitorSystem threeMonitors;
    threeMonitors.monitors = three;
    FakeMonitorSystem twoMonitors;
    twoMonitors.monitors = two;
    // Both flags are atomics because the reader threads and the main thread use them at the same
    // time.
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                const auto ids = idsOf(*monitorRects.monitorInfos());
                if (ids != idsOf(three) && ids != idsOf(two) && !ids.empty()) {
                    ++torn;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // Each update passes an explicit empty ordering, so both lists keep their enumeration
        // order and can be matched exactly.
        monitorRects.update(i % 2 == 0 ? threeMonitors : twoMonitors, {});
    }
    // The readers loop until they see stop, so it must be set before join, or join never returns.
    stop = true;
    for (auto& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(torn, 0);
}

}  // namespace

namespace {

// Monitor Info lines that share a number keep their order in the file: the ordering read from a
// file sorts to the same list every time, so the file written from it settles.
TEST(MonitorOrderingSort, EqualNumbersKeepTheirOrderAndTheRestGoByNumber) {
    // Forty entries numbered 2, 0, 1, 2, 0, ... by i % 3, so each number is shared by about
    // thirteen entries.
    MonitorOrdering ordering;
    // Enough entries that an unstable sort reorders equal ones.
    for (int i = 0; i < 40; ++i) {
        ordering.emplace_back("MONITOR-" + std::to_string(i),
                              i % 3 == 0 ? 2 : (i % 3 == 1 ? 0 : 1));
    }
    MonitorOrdering sorted = ordering;
    sortMonitorOrderingByNumber(sorted);
    MonitorOrdering expected;
    // The expected result is the entries numbered 0, then 1, then 2, each group in its original
    // order. That is what a stable sort by number gives. Here 0 sorts first, unlike
    // sortByMonitorOrdering, which puts 0 last.
    for (int32_t number : {0, 1, 2}) {
        for (const auto& entry : ordering) {
            if (entry.second == number) {
                expected.push_back(entry);
            }
        }
    }
    EXPECT_EQ(sorted, expected);
    // Sorting an already sorted ordering must change nothing, so a file written from it and read
    // back sorts the same way.
    MonitorOrdering again = sorted;
    sortMonitorOrderingByNumber(again);
    EXPECT_EQ(again, sorted);
}

}  // namespace
