// Device arrival and removal on a fixture of three mice and five keyboards with mixed pairings.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "input/ghost_pointer/ghost_state.h"
#include "input/raw_input/device_changes.h"
#include "monitors/screens.h"
#include "state/globals.h"
#include "tests/monitors/monitor_fixtures.h"

namespace {

// Exercises removeMouse, removeKeyboard and digitizer arrival against global device state. The
// fixture fills that state with values derived from each device's index, so after a removal every
// slot shows which former device it holds. The recording system answers now() with a fixed clock
// and keeps each window, pointer, ghost-cursor, view and prompt request in call order for the
// tests to compare. Hand-written tests check single arrays, window renumbering, pairings and
// current indices. The later tests expand the CORVANE lists of per-device rows and index variables
// through local macros, so each listed row is checked with the first, a middle and the last device
// removed. Because the state is global, loops rerun SetUp before each case.
class RecordingDeviceSystem : public DeviceChangeSystem {
  public:
    // A fixed time lets tests compare the restarted benchmark window against it.
    int64_t clock = 123456;
    std::vector<WindowHandle> hidden;
    // Both hidden and destroyed keep call order, and the tests check that order: ghost window
    // hidden first, inverted window destroyed first.
    std::vector<WindowHandle> destroyed;
    // Holds the last value set for each window, so only the final numbering is checked.
    std::map<WindowHandle, intptr_t> userData;
    std::vector<std::pair<int, int>> ghostCursorMoves;
    std::vector<PointI> pointerMoves;
    std::vector<int> ghostHides;
    int viewRefreshes = 0;
    int keyboardPrompts = 0;

    int64_t now() override { return clock; }
    void hideWindow(WindowHandle window) override { hidden.push_back(window); }
    void destroyOwnWindow(WindowHandle window) override { destroyed.push_back(window); }
    void setWindowUserData(WindowHandle window, intptr_t value) override {
        userData[window] = value;
    }
    void moveGhostCursor(int from, int to) override { ghostCursorMoves.emplace_back(from, to); }
    void putPointerAt(PointI point) override { pointerMoves.push_back(point); }
    void hideGhostCursor(int mouse) override { ghostHides.push_back(mouse); }
    void refreshKeyboardAssignmentsView() override { ++viewRefreshes; }
    void askForAnotherKeyboard() override { ++keyboardPrompts; }
};

DeviceHandle handle(uintptr_t value) {
    return reinterpret_cast<DeviceHandle>(value);
}
WindowHandle window(uintptr_t value) {
    return reinterpret_cast<WindowHandle>(value);
}

// Handles are plain numbers: mice from 0x101, keyboards from 0x201, ghost windows from 0x1000 and
// inverted windows from 0x1100, so the few devices here never share a value across kinds.
DeviceHandle mouseHandle(int m) {
    return handle(0x101 + static_cast<uintptr_t>(m));
}
DeviceHandle keyboardHandle(int k) {
    return handle(0x201 + static_cast<uintptr_t>(k));
}
WindowHandle ghostWindow(int m) {
    return window(0x1000 + static_cast<uintptr_t>(m));
}
WindowHandle invertedWindow(int m) {
    return window(0x1100 + static_cast<uintptr_t>(m));
}
std::string mouseName(int m) {
    return "\\\\?\\HID#VID_1234&PID_000" + std::to_string(m) + "#MOUSE";
}
std::string keyboardName(int k) {
    return "\\\\?\\HID#VID_5678&PID_000" + std::to_string(k) + "#KEYBOARD";
}
// Distinct for each mouse and screen here, for example 201,21 for mouse 2 on screen 1, so a
// shifted row shows where it came from.
PointI remembered(int m, int s) {
    return PointI{100 * m + s, 10 * m + s};
}

// Three mice on three screens; five keyboards: 0 confirmed on mouse 1, 1 provisional on
// mouse 2, 2 non-assigned, 3 window-assigned, 4 confirmed on mouse 0.
class DeviceChangesTest : public MonitorStateTest {
  protected:
    RecordingDeviceSystem devices;

    void SetUp() override {
        MonitorStateTest::SetUp();
        // Rebuilt each time because the loops below call SetUp per case, and the recorder must
        // start empty.
        devices = RecordingDeviceSystem{};
        // Mouse m sits on screen m. The third monitor's id is too short for the name memory to
        // keep.
        system.monitors = {monitorAt(0, 0, 1920, 1080, "MONITOR-A-0000"),
                           monitorAt(1920, 0, 3200, 1024, "MONITOR-B-0001"),
                           monitorAt(-1024, 0, 0, 768, "SHORT")};
        checkMonitors(system);
        mouseCount = 3;
        for (int m = 0; m < 3; ++m) {
            mice[m] = mouseHandle(m);
            {
                std::lock_guard<std::mutex> lock(mouseNamesMutex);
                mouseNames[m] = mouseName(m);
            }
            ghostCursorWnds[m] = ghostWindow(m);
            ghostCursorWndsInv[m] = invertedWindow(m);
            isGhostCursorVisible[m] = m != 1;
            foregroundWindows[m] = window(0x3000 + static_cast<uintptr_t>(m));
            onScreen[m] = m;
            // Each per-mouse value comes from the index, such as hotspotX being 10 + m, so a
            // shifted slot reveals its former mouse.
            hotspotX[m] = 10 + m;
            hotspotY[m] = 20 + m;
            iconWidth[m] = 30 + m;
            iconHeight[m] = 40 + m;
            mouseSpeedBenchmarks[m] = 1.0f + static_cast<float>(m);
            // One bit per mouse, so clearing by removal is visible.
            mouseButtonDownBits[m] = static_cast<uint16_t>(1 << m);
            mouseLastMoved[m] = 1000 + m;
            mouseHasSomeKeyboard[m] = m != 0;
            for (int s = 0; s < 3; ++s) {
                screenLastMouse[m][s] = remembered(m, s);
            }
        }
        // A mouse index for confirmed or provisional pairings; -1 marks non-assigned and -2
        // window-assigned.
        const int pairing[5] = {1, 2, -1, -2, 0};
        const bool solid[5] = {true, false, false, false, true};
        keyboardCount = 5;
        for (int k = 0; k < 5; ++k) {
            keyboards[k] = keyboardHandle(k);
            {
                std::lock_guard<std::mutex> lock(keyboardNamesMutex);
                keyboardNames[k] = keyboardName(k);
            }
            keyboardAssignedToMouse[k] = pairing[k];
            keyboardAssignedToMouseSolid[k] = solid[k];
            // Lock and key flags follow parity or single out one keyboard, so a shifted slot is
            // recognisable.
            kbCapsLockState[k] = k % 2 == 0;
            kbNumLockState[k] = k % 2 == 1;
            kbScrollLockState[k] = k == 4;
            kbIsAnyKeyDown[k] = k == 3;
            kbKeystrokeCount[k] = 10 * k;
            keyboardAssignedToWindow[k] = k == 3 ? window(0x4444) : nullptr;
        }
        currentMouse = 0;
        previousMouse = -1;
        currentFocusedMouse = 0;
        currentKeyboard = 0;
        // Nonzero benchmark sums that a mouse removal must clear.
        rawInputBenchDeltaX = 7;
        mouseHookInputBenchDeltaY = 8;
        viewKeyboardAssignmentsWindow = nullptr;
        notMouseCount = 0;
        // The name-to-monitor memory is emptied so that only this test's removals fill it.
        std::lock_guard<std::mutex> lock(mouseResidesOnMonitorMutex);
        mouseResidesOnMonitor.clear();
    }

    void TearDown() override {
        // The view window is global, so a test that opened it must not leave it open for the next
        // test.
        viewKeyboardAssignmentsWindow = nullptr;
        MonitorStateTest::TearDown();
    }

    static std::string nameOfMouse(int m) {
        // Names are read under their own mutex, like every other access to them in this file.
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        return mouseNames[m];
    }
    static std::string nameOfKeyboard(int k) {
        std::lock_guard<std::mutex> lock(keyboardNamesMutex);
        return keyboardNames[k];
    }
};

// Mouse 2 shifts into slot 1 with all its values, slot 2's windows are cleared, and its captured
// pointer moves from 2 to 1.
TEST_F(DeviceChangesTest, RemovingAMiddleMouseClosesTheGapInEveryArray) {
    removeMouse(mouseHandle(1), devices);

    EXPECT_EQ(mouseCount, 2);
    EXPECT_EQ(mice[0], mouseHandle(0));
    EXPECT_EQ(mice[1], mouseHandle(2));
    EXPECT_EQ(nameOfMouse(1), mouseName(2));
    EXPECT_EQ(ghostCursorWnds[1], ghostWindow(2));
    EXPECT_EQ(ghostCursorWndsInv[1], invertedWindow(2));
    EXPECT_EQ(ghostCursorWnds[2], nullptr);  // vacated: no second copy of mouse 2's windows
    EXPECT_EQ(ghostCursorWndsInv[2], nullptr);
    EXPECT_TRUE(isGhostCursorVisible[1]);
    EXPECT_EQ(foregroundWindows[1], window(0x3002));
    EXPECT_EQ(onScreen[1], 2);
    EXPECT_EQ(hotspotX[1], 12);
    EXPECT_EQ(hotspotY[1], 22);
    EXPECT_EQ(iconWidth[1], 32);
    EXPECT_EQ(iconHeight[1], 42);
    EXPECT_FLOAT_EQ(mouseSpeedBenchmarks[1], 3.0f);
    EXPECT_EQ(mouseLastMoved[1], 1002);
    EXPECT_TRUE(mouseHasSomeKeyboard[1]);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(screenLastMouse[1][s].load(), remembered(2, s)) << s;
        EXPECT_EQ(screenLastMouse[0][s].load(), remembered(0, s)) << s;
    }
    EXPECT_EQ(devices.ghostCursorMoves, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(mouseButtonDownBits[0], 0);  // every remaining mouse lets go of its buttons
    EXPECT_EQ(mouseButtonDownBits[1], 0);
    EXPECT_EQ(rawInputBenchDeltaX, 0);
    EXPECT_EQ(mouseHookInputBenchDeltaY, 0);
    // Removal restarts the benchmark window at the system's clock, 123456.
    EXPECT_EQ(mouseBenchingSince, devices.clock);
}

TEST_F(DeviceChangesTest, RemovedMouseWindowsAreHiddenDestroyedAndTheRestRenumbered) {
    removeMouse(mouseHandle(1), devices);

    EXPECT_EQ(devices.hidden, (std::vector<WindowHandle>{ghostWindow(1), invertedWindow(1)}));
    EXPECT_EQ(devices.destroyed, (std::vector<WindowHandle>{invertedWindow(1), ghostWindow(1)}));
    // Ghost windows get their new index and inverted windows -100 minus it: old mouse 2, now 1,
    // gets 1 and -101. The removed mouse's windows get nothing.
    const std::map<WindowHandle, intptr_t> expected = {{ghostWindow(0), 0},
                                                       {invertedWindow(0), -100},
                                                       {ghostWindow(2), 1},
                                                       {invertedWindow(2), -101}};
    EXPECT_EQ(devices.userData, expected);
}

// Keyboard 0's mouse went, so it becomes non-assigned and loses its confirmation. Keyboard 1
// follows mouse 2 to index 1 and stays provisional, and the other pairings are unchanged.
TEST_F(DeviceChangesTest, KeyboardPairingsFollowTheirMice) {
    removeMouse(mouseHandle(1), devices);

    EXPECT_EQ(keyboardAssignedToMouse[0], -1);  // was on the removed mouse
    EXPECT_FALSE(keyboardAssignedToMouseSolid[0]);
    EXPECT_EQ(keyboardAssignedToMouse[1], 1);  // mouse 2 is now mouse 1
    EXPECT_FALSE(keyboardAssignedToMouseSolid[1]);
    EXPECT_EQ(keyboardAssignedToMouse[2], -1);
    EXPECT_EQ(keyboardAssignedToMouse[3], -2);
    EXPECT_EQ(keyboardAssignedToMouse[4], 0);
    EXPECT_TRUE(keyboardAssignedToMouseSolid[4]);
    EXPECT_EQ(keyboardCount, 5);
}

// Index variables before and after removing mouse `removed`; -1 means none.
struct IndexCase {
    const char* name;
    int removed;
    int current, previous, focused;
    int wantCurrent, wantPrevious, wantFocused;
};

// Makes gtest print a case by its name in messages.
void PrintTo(const IndexCase& c, std::ostream* out) {
    *out << c.name;
}

class MouseIndexTable : public DeviceChangesTest,
                        public ::testing::WithParamInterface<IndexCase> {};

TEST_P(MouseIndexTable, IndicesAboveTheRemovedMouseMoveDown) {
    const IndexCase& c = GetParam();
    currentMouse = c.current;
    previousMouse = c.previous;
    currentFocusedMouse = c.focused;
    currentMouseChanged = true;
    removeMouse(mouseHandle(c.removed), devices);
    EXPECT_EQ(currentMouse, c.wantCurrent);
    EXPECT_EQ(previousMouse, c.wantPrevious);
    EXPECT_EQ(currentFocusedMouse, c.wantFocused);
    // The last moved mouse ends up as the new current mouse.
    EXPECT_EQ(lastMouseMoved, c.wantCurrent);
    // The changed flag stays set only when the current mouse is not the one removed.
    EXPECT_EQ(currentMouseChanged, c.current != c.removed);
}

// For example, in focused_removed_becomes_0, removing mouse 1 moves current 2 to 1, keeps previous
// 0, and sends focus, which named the removed mouse, to 0.
INSTANTIATE_TEST_SUITE_P(
    Removal, MouseIndexTable,
    ::testing::Values(IndexCase{"below_all", 0, 2, 1, 2, 1, 0, 1},
                      IndexCase{"focused_above_moves_down", 1, 0, -1, 2, 0, -1, 1},
                      IndexCase{"focused_removed_becomes_0", 1, 2, 0, 1, 1, 0, 0},
                      IndexCase{"previous_removed_becomes_0", 1, 0, 1, 0, 0, 0, 0},
                      IndexCase{"current_removed_becomes_0", 2, 2, 1, 2, 0, 1, 0},
                      IndexCase{"above_all_nothing_moves", 2, 1, 0, 1, 1, 0, 1}),
    [](const ::testing::TestParamInfo<IndexCase>& info) { return info.param.name; });

// The pointer goes to mouse 0's remembered spot on screen 0, and mouse 0's ghost cursor is hidden.
TEST_F(DeviceChangesTest, RemovingTheCurrentMouseReturnsThePointerToMouse0) {
    currentMouse = 1;
    removeMouse(mouseHandle(1), devices);
    EXPECT_EQ(devices.pointerMoves, (std::vector<PointI>{remembered(0, 0)}));
    EXPECT_EQ(devices.ghostHides, (std::vector<int>{0}));
}

TEST_F(DeviceChangesTest, RemovingMouse0WhileOthersRemainDestroysItsWindows) {
    removeMouse(mouseHandle(0), devices);

    EXPECT_EQ(devices.hidden, (std::vector<WindowHandle>{ghostWindow(0), invertedWindow(0)}));
    EXPECT_EQ(devices.destroyed, (std::vector<WindowHandle>{invertedWindow(0), ghostWindow(0)}));
    // Both survivors move down one slot, and the vacated third slot is cleared.
    EXPECT_EQ(ghostCursorWnds[0], ghostWindow(1));
    EXPECT_EQ(ghostCursorWnds[1], ghostWindow(2));
    EXPECT_EQ(ghostCursorWnds[2], nullptr);
    EXPECT_EQ(mouseCount, 2);
    // Mouse 1 (now 0) is on screen 1: the pointer goes to its remembered position there.
    EXPECT_EQ(devices.pointerMoves, (std::vector<PointI>{remembered(1, 1)}));
}

// With a single mouse, its windows are only hidden, not destroyed, and they stay in slot 0 while
// the count drops to 0.
TEST_F(DeviceChangesTest, RemovingTheOnlyMouseKeepsItsWindowsForThePointer) {
    mouseCount = 1;
    removeMouse(mouseHandle(0), devices);

    EXPECT_EQ(mouseCount, 0);
    EXPECT_EQ(devices.hidden, (std::vector<WindowHandle>{ghostWindow(0), invertedWindow(0)}));
    EXPECT_TRUE(devices.destroyed.empty());
    EXPECT_EQ(ghostCursorWnds[0], ghostWindow(0));
    EXPECT_EQ(ghostCursorWndsInv[0], invertedWindow(0));
}

// No mouse sits above the last one, so nothing is renumbered and no captured pointer moves.
TEST_F(DeviceChangesTest, RemovingTheLastOfSeveralMiceDestroysAndForgetsItsWindows) {
    removeMouse(mouseHandle(2), devices);
    EXPECT_EQ(devices.destroyed, (std::vector<WindowHandle>{invertedWindow(2), ghostWindow(2)}));
    EXPECT_EQ(ghostCursorWnds[2], nullptr);
    EXPECT_EQ(ghostCursorWndsInv[2], nullptr);
    EXPECT_EQ(ghostCursorWnds[1], ghostWindow(1));
}

// The handle is on the not-mice list rather than a registered mouse. It is removed and the list
// closed up, the mice and their windows stay, and the open view is refreshed once.
TEST_F(DeviceChangesTest, AnUnregisteredDeviceOnlyLeavesTheNotMiceList) {
    notMouseCount = 3;
    notMice[0] = handle(0x901);
    notMice[1] = handle(0x902);
    notMice[2] = handle(0x903);
    viewKeyboardAssignmentsWindow = window(0x5555);

    removeMouse(handle(0x902), devices);

    EXPECT_EQ(notMouseCount, 2);
    EXPECT_EQ(notMice[0], handle(0x901));
    EXPECT_EQ(notMice[1], handle(0x903));
    EXPECT_EQ(mouseCount, 3);
    EXPECT_TRUE(devices.hidden.empty());
    EXPECT_EQ(devices.viewRefreshes, 1);
}

// The screens of mouse 0 and of the removed mouse are recorded under their names.
TEST_F(DeviceChangesTest, TheDepartingMousesMonitorIsRememberedByName) {
    removeMouse(mouseHandle(1), devices);
    std::lock_guard<std::mutex> lock(mouseResidesOnMonitorMutex);
    EXPECT_EQ(mouseResidesOnMonitor[mouseName(0)], "MONITOR-A-0000");
    EXPECT_EQ(mouseResidesOnMonitor[mouseName(1)], "MONITOR-B-0001");
    EXPECT_EQ(mouseResidesOnMonitor.count(mouseName(2)), 0u);  // its monitor id is too short
}

// Removing keyboard 1 shifts keyboards 2 to 4 down one slot, so slot k holds old keyboard k + 1
// for k of 1 or more, and current keyboard 3 becomes 2.
TEST_F(DeviceChangesTest, RemovingAKeyboardClosesTheGap) {
    currentKeyboard = 3;
    removeKeyboard(keyboardHandle(1), devices);

    EXPECT_EQ(keyboardCount, 4);
    const int wantPairing[4] = {1, -1, -2, 0};
    for (int k = 0; k < 4; ++k) {
        const int from = k == 0 ? 0 : k + 1;
        EXPECT_EQ(keyboards[k], keyboardHandle(from)) << k;
        EXPECT_EQ(nameOfKeyboard(k), keyboardName(from)) << k;
        EXPECT_EQ(keyboardAssignedToMouse[k], wantPairing[k]) << k;
        EXPECT_EQ(kbCapsLockState[k], from % 2 == 0) << k;
        EXPECT_EQ(kbNumLockState[k], from % 2 == 1) << k;
        EXPECT_EQ(kbScrollLockState[k], from == 4) << k;
        EXPECT_EQ(kbIsAnyKeyDown[k], from == 3) << k;
        EXPECT_EQ(kbKeystrokeCount[k], 10 * from) << k;
    }
    // Keyboard 4's confirmed pairing and keyboard 3's window follow them to slots 3 and 2.
    EXPECT_TRUE(keyboardAssignedToMouseSolid[3]);
    EXPECT_EQ(keyboardAssignedToWindow[2], window(0x4444));
    EXPECT_EQ(currentKeyboard, 2);
    EXPECT_EQ(mouseCount, 3);
}

TEST_F(DeviceChangesTest, CurrentKeyboardFollowsRemoval) {
    // Removing the current keyboard falls back to 0. A current keyboard above the removed one
    // moves down, one below it stays, and -1 stays none.
    const struct {
        int current;
        int removed;
        int want;
    } cases[] = {{1, 1, 0}, {4, 1, 3}, {0, 1, 0}, {-1, 1, -1}, {0, 0, 0}};
    for (const auto& c : cases) {
        SetUp();
        currentKeyboard = c.current;
        removeKeyboard(keyboardHandle(c.removed), devices);
        EXPECT_EQ(currentKeyboard, c.want) << c.current << " " << c.removed;
    }
}

// Nothing is registered under this handle. The view refreshes only while its window is open.
TEST_F(DeviceChangesTest, AnUnknownKeyboardChangesNothingButTheView) {
    viewKeyboardAssignmentsWindow = window(0x5555);
    removeKeyboard(handle(0x999), devices);
    EXPECT_EQ(keyboardCount, 5);
    EXPECT_EQ(keyboards[4], keyboardHandle(4));
    EXPECT_EQ(devices.viewRefreshes, 1);
    viewKeyboardAssignmentsWindow = nullptr;
    removeKeyboard(handle(0x999), devices);
    EXPECT_EQ(devices.viewRefreshes, 1);
}

// ---- every row of the state's lists, the first, a middle and the last device removed ----

// An index variable of the lists and what it names once its own device has gone.
struct IndexRow {
    const char* name;
    std::atomic<int32_t>* variable;
    // The value the variable must hold once its own device is removed.
    int32_t fallback;
};
// Adapts the CORVANE index lists, whose entries carry five values, to rows holding the name, the
// variable's address and the fallback.
#define INDEX_ROW(name, type, start, afterRestoreDefaults, fallback) \
    IndexRow{#name, &name, fallback},
const std::vector<IndexRow> MOUSE_INDEX_ROWS = {CORVANE_MOUSE_INDICES(INDEX_ROW)};
const std::vector<IndexRow> KEYBOARD_INDEX_ROWS = {CORVANE_KEYBOARD_INDICES(INDEX_ROW)};
#undef INDEX_ROW

constexpr int MICE = 3;
constexpr int KEYBOARDS = 5;
// The first, a middle and the last of the registered devices.
constexpr int REMOVED_MICE[] = {0, 1, 2};
constexpr int REMOVED_KEYBOARDS[] = {0, 2, 4};

// One kind of device: its index rows, its registry, the devices the fixture registers and how
// one of them goes.
struct DeviceKind {
    const char* name;
    const std::vector<IndexRow>& rows;
    const std::atomic<DeviceHandle>* registry;
    const std::atomic<int32_t>& count;
    // How many devices of this kind the fixture's SetUp registers.
    int registered;
    DeviceHandle (*handleOf)(int);
    void (*remove)(DeviceHandle, DeviceChangeSystem&);
};

const DeviceKind MICE_KIND{"mouse", MOUSE_INDEX_ROWS, mice,       mouseCount,
                           MICE,    mouseHandle,      removeMouse};
const DeviceKind KEYBOARDS_KIND{"keyboard", KEYBOARD_INDEX_ROWS, keyboards,     keyboardCount,
                                KEYBOARDS,  keyboardHandle,      removeKeyboard};

class IndexRowsTest : public DeviceChangesTest {
  protected:
    // Every index row names each device in turn while the device at `removed` goes.
    void expectIndicesFollowTheirDevices(const DeviceKind& kind, int removed) {
        // Each device is named in turn, and SetUp resets all state before each one.
        for (int named = 0; named < kind.registered; ++named) {
            SetUp();
            for (const IndexRow& row : kind.rows) {
                *row.variable = named;
            }
            kind.remove(kind.handleOf(removed), devices);
            for (const IndexRow& row : kind.rows) {
                const int32_t now = row.variable->load();
                const std::string where = std::string(row.name) + " named " + kind.name + " " +
                                          std::to_string(named) + ", " + kind.name + " " +
                                          std::to_string(removed) + " removed";
                // An index that named the removed device takes the row's fallback, and any other
                // index must still point at its own device's handle. With three mice, naming mouse
                // 2 while mouse 1 goes must end at index 1, where mice[1] is now mouseHandle(2).
                if (named == removed) {
                    EXPECT_EQ(now, row.fallback) << where;
                } else {
                    // Asserted first so that the registry is never read out of range.
                    ASSERT_TRUE(now >= 0 && now < kind.count) << where;
                    EXPECT_EQ(kind.registry[now], kind.handleOf(named)) << where;
                }
            }
        }
    }
};

TEST_F(IndexRowsTest, EveryIndexOfAMouseStillNamesItsMouseOrTakesItsFallback) {
    for (int removed : REMOVED_MICE) {
        expectIndicesFollowTheirDevices(MICE_KIND, removed);
    }
}

TEST_F(IndexRowsTest, EveryIndexOfAKeyboardStillNamesItsKeyboardOrTakesItsFallback) {
    for (int removed : REMOVED_KEYBOARDS) {
        expectIndicesFollowTheirDevices(KEYBOARDS_KIND, removed);
    }
}

// A value of the row's type that tells device `device` apart: for a flag, whether it is the
// marked device (each device is marked in turn).
template <typename T>
T tagOf(int device, int marked) {
    // Numbers, pointers and strings get a value per device. A flag is true only for the marked
    // device, and the loop over marked gives each device its turn.
    if constexpr (std::is_same_v<T, bool>) {
        return device == marked;
    } else if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<T>(static_cast<uintptr_t>(0x7000 + device));
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(device % 3);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return "device " + std::to_string(device);
    } else {
        return static_cast<T>(50 + device);
    }
}

// The device whose entry slot `slot` holds after `removed` went.
int formerDevice(int slot, int removed) {
    // Slots below the removed device keep their device, and the rest hold the one above; with
    // device 1 removed, slot 1 holds device 2.
    return slot < removed ? slot : slot + 1;
}

// Relies on devicesInUse and marked being in scope where the lists expand.
#define FILL_ROW(name, type, start, afterRestoreDefaults) \
    for (int d = 0; d < devicesInUse; ++d) {              \
        name[d] = tagOf<type>(d, marked);                 \
    }
#define FILL_LOCKED_ROW(name, type, start, afterRestoreDefaults) \
    {                                                            \
        std::lock_guard<std::mutex> lock(name##Mutex);           \
        FILL_ROW(name, type, start, afterRestoreDefaults)        \
    }
// Only the slots still in use are checked. A row that removal resets instead of shifting passes
// either way.
#define CHECK_ROW(name, type, start, afterRestoreDefaults)                               \
    for (int slot = 0; slot < devicesInUse - 1; ++slot) {                                \
        EXPECT_TRUE(name[slot] == tagOf<type>(formerDevice(slot, removed), marked) ||    \
                    resetByRemoval(#name))                                               \
            << #name << "[" << slot << "], device " << removed << " removed, " << marked \
            << " marked";                                                                \
    }
// Holds the row's own mutex, named by the row plus Mutex, while checking.
#define CHECK_LOCKED_ROW(name, type, start, afterRestoreDefaults) \
    {                                                             \
        std::lock_guard<std::mutex> lock(name##Mutex);            \
        CHECK_ROW(name, type, start, afterRestoreDefaults)        \
    }

// Held buttons are let go of by every remaining mouse when one goes.
bool resetByRemoval(const std::string& row) {
    return row == "mouseButtonDownBits";
}

TEST_F(DeviceChangesTest, EveryPerMouseEntryStaysWithItsMouse) {
    const int devicesInUse = MICE;
    for (int removed : REMOVED_MICE) {
        for (int marked = 0; marked < MICE; ++marked) {
            SetUp();
            CORVANE_PER_MOUSE(FILL_ROW)
            CORVANE_GHOST_PER_MOUSE(FILL_ROW)
            CORVANE_PER_MOUSE_LOCKED(FILL_LOCKED_ROW)
            removeMouse(tagOf<DeviceHandle>(removed, marked), devices);
            EXPECT_EQ(mouseCount, MICE - 1);
            CORVANE_PER_MOUSE(CHECK_ROW)
            CORVANE_GHOST_PER_MOUSE(CHECK_ROW)
            CORVANE_PER_MOUSE_LOCKED(CHECK_LOCKED_ROW)
            for (int slot = 0; slot < MICE - 1; ++slot) {
                for (int s = 0; s < 3; ++s) {
                    EXPECT_EQ(screenLastMouse[slot][s].load(),
                              remembered(formerDevice(slot, removed), s));
                }
            }
            // The captured pointers, which the lists cannot hold, move the same way.
            std::vector<std::pair<int, int>> moves;
            // Every slot above the removed one moves down: removing mouse 0 gives moves from 1 to
            // 0 and from 2 to 1, and removing mouse 2 gives none.
            for (int slot = removed; slot < MICE - 1; ++slot) {
                moves.emplace_back(slot + 1, slot);
            }
            EXPECT_EQ(devices.ghostCursorMoves, moves) << removed;
        }
    }
}

// Keyboards have no ghost rows or captured pointers, so the fill, the removal and the shifted
// check are the whole test.
TEST_F(DeviceChangesTest, EveryPerKeyboardEntryStaysWithItsKeyboard) {
    const int devicesInUse = KEYBOARDS;
    for (int removed : REMOVED_KEYBOARDS) {
        for (int marked = 0; marked < KEYBOARDS; ++marked) {
            SetUp();
            CORVANE_PER_KEYBOARD(FILL_ROW)
            CORVANE_PER_KEYBOARD_LOCKED(FILL_LOCKED_ROW)
            removeKeyboard(tagOf<DeviceHandle>(removed, marked), devices);
            EXPECT_EQ(keyboardCount, KEYBOARDS - 1);
            CORVANE_PER_KEYBOARD(CHECK_ROW)
            CORVANE_PER_KEYBOARD_LOCKED(CHECK_LOCKED_ROW)
        }
    }
}

#undef FILL_ROW
#undef FILL_LOCKED_ROW
#undef CHECK_ROW
#undef CHECK_LOCKED_ROW

// A prompt for another keyboard comes only while a pairing is choosing a keyboard and the chosen
// one, 2, is removed. Another choice, or a finished pairing, gives no prompt.
TEST_F(DeviceChangesTest, TheKeyboardChosenInAPairingGoingAwayAsksForAnotherKeyboard) {
    const struct {
        AssignKeyboardPhase phase;
        int selected;
        int prompts;
    } cases[] = {{AssignKeyboardPhase::AssignKb, 2, 1},
                 {AssignKeyboardPhase::AssignKb, 3, 0},
                 {AssignKeyboardPhase::KbAssigned, 2, 0}};
    for (const auto& c : cases) {
        SetUp();
        assignKeyboardPhase = c.phase;
        assignKeyboardSelected = c.selected;
        removeKeyboard(keyboardHandle(2), devices);
        EXPECT_EQ(devices.keyboardPrompts, c.prompts) << c.selected;
    }
    // The pairing globals are set back after the loop, so later tests start with no pairing under
    // way.
    assignKeyboardPhase = AssignKeyboardPhase::None;
    assignKeyboardSelected = -1;
}

// The saved monitor is screen 1's. Only the digitizer whose path has a saved monitor gets a
// description and a screen, and the other reports -1.
TEST_F(DeviceChangesTest, ADigitizerWithASavedMonitorGetsItsScreenOnArrival) {
    saveDigitizerMonitor("\\\\?\\HID#TOUCH", "MONITOR-B-0001");
    touchDeviceArrived(handle(0x700), "\\\\?\\HID#TOUCH");
    touchDeviceArrived(handle(0x701), "\\\\?\\HID#OTHER");
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToDescriptionsMutex);
        EXPECT_EQ(mapHidDeviceHandlesToDescriptions.size(), 1u);
        EXPECT_EQ(mapHidDeviceHandlesToDescriptions[handle(0x700)], "\\\\?\\HID#TOUCH");
    }
    EXPECT_EQ(digitizerScreen(handle(0x700)), 1);
    EXPECT_EQ(digitizerScreen(handle(0x701)), -1);
}

}  // namespace
