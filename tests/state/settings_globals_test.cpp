/*
 * Tests the link between a SettingsState value and the program-wide variables: applySettings
 * writes a state into them and snapshotSettings copies them back into a new state. Most tests
 * apply or set globals, then compare a snapshot. The fixture resets the program state around every
 * test, because these variables are shared by all tests in the process. Other tests merge the live
 * mouse benchmarks into the ones saved from earlier runs, and take snapshots while another thread
 * edits the maps under their mutexes.
 */
#include "state/settings_globals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "state/globals.h"
#include "settings_fixtures.h"
#include "tests/state/program_state.h"

namespace {

using namespace fixtures;

// resetProgramState runs both before and after each test, so globals changed here cannot reach the
// next test, even when a test stops early.
class SettingsGlobalsTest : public ::testing::Test {
  protected:
    void SetUp() override { resetProgramState(); }
    void TearDown() override { resetProgramState(); }
};

// The direct reads check that the values really reached the globals: 90 and 120 are the
// non-default values from fullState, and 3 is the number of monitorOrdering entries it holds.
TEST_F(SettingsGlobalsTest, ApplyThenSnapshotGivesTheSameState) {
    applySettings(fullState());
    EXPECT_EQ(snapshotSettings(), fullState());
    EXPECT_TRUE(enableWhenMouseBounded);
    EXPECT_EQ(pauseMacroIsAltShiftPlus, 90);
    EXPECT_EQ(runescapeModeDelayMs, 120);
    EXPECT_EQ(monitorOrdering.size(), 3u);
}

// The program-wide variables start with the settings defaults, and applying the defaults (as
// Restore Defaults does) brings back exactly those start values.
TEST_F(SettingsGlobalsTest, DefaultsMatchTheProgramsStartValues) {
    // fullState is applied first so the default apply has something to undo; comparing against
    // settingsAtProgramStart also checks that those start values are the default-constructed ones.
    EXPECT_EQ(settingsAtProgramStart(), SettingsState{});
    applySettings(fullState());
    applySettings(SettingsState{});
    EXPECT_EQ(snapshotSettings(), settingsAtProgramStart());
}

// The macro below calls changed on each field, and overload resolution picks the version by the
// field's type; each result differs from its input, so the changed state differs from the
// defaults.
bool changed(bool value) {
    return !value;
}

int32_t changed(int32_t value) {
    return value + 1;
}

// Each row of the settings list reaches its program-wide variable and comes back, and the
// comparison of two states sees it.
TEST_F(SettingsGlobalsTest, EverySettingOfTheListIsAppliedSnapshotAndCompared) {
// CORVANE_SETTINGS expands this macro once per row of the settings list. Each expansion becomes a
// pair of the stringized field name and a lambda that changes that one field. A lambda with no
// captures converts to the plain function pointer the array holds.
#define CORVANE_CHANGE_SETTING(name, type, start, ...) \
    {#name, [](SettingsState& s) { s.name = changed(s.name); }},
    const std::pair<const char*, void (*)(SettingsState&)> rows[] = {
        CORVANE_SETTINGS(CORVANE_CHANGE_SETTING)};
#undef CORVANE_CHANGE_SETTING
    // Each row starts from a fresh default state and changes a single field. EXPECT_NE proves the
    // state comparison sees that field. The snapshot proves applySettings and snapshotSettings
    // both carry it. Applying the defaults at the end puts the globals back before the next row.
    for (const auto& [name, change] : rows) {
        SettingsState state;
        change(state);
        EXPECT_NE(state, SettingsState{}) << name;
        applySettings(state);
        EXPECT_EQ(snapshotSettings(), state) << name;
        applySettings(SettingsState{});
    }
}

// Worked case: the saved map holds MOUSE_B 2.0 and WINE_MOUSE 0.5. The live slots are WINE_MOUSE
// 1.25 and MOUSE_C 1.0, and mouseCount is 2, so the third slot (3.0) is never read. The result
// keeps MOUSE_B, whose mouse is not present, replaces WINE_MOUSE with 1.25 and adds MOUSE_C.
TEST_F(SettingsGlobalsTest, CurrentBenchmarksJoinThoseOfEarlierRuns) {
    {
        // Each container is written under its own mutex, the same lock the writer thread in the
        // next test holds.
        std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
        lastSavedMouseBenchmarks = {{MOUSE_B, 2.0f}, {WINE_MOUSE, 0.5f}};
    }
    {
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        mouseNames[0] = WINE_MOUSE;
        mouseNames[1] = MOUSE_C;
        mouseNames[2] = "not registered";
    }
    mouseSpeedBenchmarks[0] = 1.25f;
    mouseSpeedBenchmarks[1] = 1.0f;
    mouseSpeedBenchmarks[2] = 3.0f;
    mouseCount = 2;
    recordCurrentMouseBenchmarks();
    EXPECT_EQ(
        snapshotSettings().lastSavedMouseBenchmarks,
        (std::map<std::string, float>{{MOUSE_B, 2.0f}, {WINE_MOUSE, 1.25f}, {MOUSE_C, 1.0f}}));
}

// The input threads change the maps while a save copies them; each copy is taken under the
// container's own lock, so the copy is always one whole version of the map.
TEST_F(SettingsGlobalsTest, SnapshotIsConsistentWhileOtherThreadsChangeTheMaps) {
    // Inside one locked block the writer sets "pair" to "a" and then to "b", and adds and then
    // erases a HID entry. A copy taken between those steps would show "a" or a HID entry; a copy
    // taken under the lock shows neither. Erasing the name 25 steps ahead keeps the keyboard map
    // at about 50 names.
    std::atomic<bool> stop{false};
    std::thread writer([&stop] {
        for (int i = 0; !stop; ++i) {
            const std::string name = "kb" + std::to_string(i % 50);
            {
                std::lock_guard<std::mutex> lock(savedKeyboardAssignmentsMutex);
                savedKeyboardAssignments[name] = "none";
                savedKeyboardAssignments["pair"] = "a";
                savedKeyboardAssignments.erase("kb" + std::to_string((i + 25) % 50));
                savedKeyboardAssignments["pair"] = "b";
            }
            {
                std::lock_guard<std::mutex> lock(hidDeviceDescriptionToMonitorDescriptionMapMutex);
                hidDeviceDescriptionToMonitorDescriptionMap[name] = MONITOR_1;
                hidDeviceDescriptionToMonitorDescriptionMap.erase(name);
            }
            {
                std::lock_guard<std::mutex> lock(mouseResidesOnMonitorMutex);
                mouseResidesOnMonitor[name] = MONITOR_2;
            }
        }
    });
    // Snapshots are taken for 300 ms while the writer keeps running; the count makes sure at least
    // one was taken.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    int snapshots = 0;
    while (std::chrono::steady_clock::now() < until) {
        const SettingsState s = snapshotSettings();
        // The map is empty only before the writer's first locked block; once that block has run,
        // "pair" is always present.
        if (!s.savedKeyboardAssignments.empty()) {
            ASSERT_EQ(s.savedKeyboardAssignments.at("pair"), "b");
        }
        ASSERT_TRUE(s.hidDeviceDescriptionToMonitorDescriptionMap.empty());
        ++snapshots;
    }
    // stop is set before join, because the writer loops until stop turns true.
    stop = true;
    writer.join();
    EXPECT_GT(snapshots, 0);
}

}  // namespace
