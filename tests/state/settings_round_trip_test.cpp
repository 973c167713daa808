// CONFIG.ini through the reader and the writer twice, for files as editors and earlier runs
// leave them: the second file written equals the first, and everything valid in the original
// is still there (golden files in golden/roundtrip).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/settings_build.h"
#include "state/settings_parse.h"
#include "settings_fixtures.h"

namespace {

using namespace fixtures;

const std::string VERSION = "221";

struct RoundTrip {
    const char* name;
    const char* original;           // below golden/
    const char* written;            // the file the writer makes of it, below golden/
    bool repaired;                  // a section lacked its end marker
    bool monitorsConnected = true;  // the writer lists the connected monitors without number
};

const RoundTrip ROUND_TRIPS[] = {
    {.name = "written today, every section filled",
     .original = "settings_full.golden",
     .written = "settings_full.golden",
     .repaired = false},
    {.name = "written today, empty sections",
     .original = "settings_empty.golden",
     .written = "settings_empty.golden",
     .repaired = false,
     .monitorsConnected = false},
    {.name = "CR LF line ends",
     .original = "roundtrip/crlf.ini",
     .written = "roundtrip/written.golden",
     .repaired = false},
    {.name = "LF line ends",
     .original = "roundtrip/lf.ini",
     .written = "roundtrip/written.golden",
     .repaired = false},
    {.name = "CR line ends",
     .original = "roundtrip/cr.ini",
     .written = "roundtrip/written.golden",
     .repaired = false},
    {.name = "mixed line ends",
     .original = "roundtrip/mixed.ini",
     .written = "roundtrip/written.golden",
     .repaired = false},
    {.name = "Keyboard Assignments without end marker",
     .original = "roundtrip/no_keyboard_end.ini",
     .written = "roundtrip/written.golden",
     .repaired = true},
    {.name = "Mouse Settings without end marker",
     .original = "roundtrip/no_mouse_end.ini",
     .written = "roundtrip/written.golden",
     .repaired = true},
    {.name = "HID section without end marker",
     .original = "roundtrip/no_hid_end.ini",
     .written = "roundtrip/written.golden",
     .repaired = true},
    {.name = "Monitor Info without end marker",
     .original = "roundtrip/no_monitor_end.ini",
     .written = "roundtrip/written.golden",
     .repaired = true},
};

// The monitors connected while the files are written: one has no number in the file.
const std::vector<std::string> CONNECTED = {WINE_MONITOR, MONITOR_3, MONITOR_1};

std::string write(const SettingsState& state, const RoundTrip& row) {
    return withCrLfLineEnds(buildSettingsText(
        state, row.monitorsConnected ? CONNECTED : std::vector<std::string>{}, VERSION));
}

TEST(SettingsRoundTrip, TheSecondFileEqualsTheFirstAndNothingValidIsLost) {
    for (const RoundTrip& row : ROUND_TRIPS) {
        SCOPED_TRACE(row.name);
        const std::string original = readGolden(row.original);
        ASSERT_FALSE(original.empty()) << row.original;
        bool repaired = !row.repaired;
        const SettingsState fromOriginal = parseSettingsText(original, SettingsState{}, &repaired);
        EXPECT_EQ(repaired, row.repaired);
        const std::string first = write(fromOriginal, row);
        EXPECT_EQ(first, readGolden(row.written));
        const SettingsState fromFirst = parseSettingsText(first, SettingsState{}, &repaired);
        EXPECT_FALSE(repaired);
        // Everything the original held reads back from the written file.
        EXPECT_EQ(fromFirst, fromOriginal);
        EXPECT_EQ(write(fromFirst, row), first);
    }
}

// The values of the mouse entries in the golden originals, as the reader keeps them.
TEST(SettingsRoundTrip, EveryMouseEntryKeepsItsBenchmarkAndHomeMonitor) {
    const SettingsState s = parseSettingsText(readGolden("roundtrip/cr.ini"));
    const std::string mouseD =
        "\\\\?\\HID#VID_1BCF&PID_0005#6&11aa22bb&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
    const std::string mouseE =
        "\\\\?\\HID#VID_093A&PID_2510#6&33cc44dd&0&0000#{378de44c-56ef-11d1-bc8c-00a0c91405dd}";
    EXPECT_EQ(s.lastSavedMouseBenchmarks, (std::map<std::string, float>{
                                              {MOUSE_B, 1.0f},
                                              {MOUSE_C, 0.050001f},
                                              {mouseD, 1.0f},
                                              {mouseE, 1.0f},
                                              {WINE_MOUSE, 29.999998f},
                                          }));
    EXPECT_EQ(s.mouseResidesOnMonitor,
              (std::map<std::string, std::string>{
                  {MOUSE_B, MONITOR_1}, {mouseD, MONITOR_2}, {WINE_MOUSE, WINE_MONITOR}}));
    EXPECT_EQ(s.savedKeyboardAssignments.size(), 3u);
    EXPECT_EQ(s.hidDeviceDescriptionToMonitorDescriptionMap.size(), 2u);
    EXPECT_EQ(s.monitorOrdering.size(), 3u);
    EXPECT_TRUE(s.enableWhenMouseBounded);  // the last setting line
}

}  // namespace
