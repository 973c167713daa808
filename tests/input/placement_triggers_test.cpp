// When the mouse hook and the touch digitizers hand window placement a screen.
#include <gtest/gtest.h>

#include "input/hooks/mouse_hook_logic.h"
#include "input/raw_input/raw_input_processing.h"
#include "tests/input/fake_mouse_input_services.h"
#include "tests/input/raw_input/raw_input_player.h"

namespace {

// Checks which hook events and digitizer records make the services record a placeWindows call for
// a screen. A table sends single hook events, varying the point, whether extraInfo carries the
// TOUCH mark, the screen last placed and the openOnCurrentWorkScreen option. A second test feeds
// raw touch records from a digitizer mapped to screen 1. The fixture switches multi-mouse off and
// starts with no placed screen.
constexpr uint64_t TOUCH = 0xFF515700;

class PlacementTriggerTest : public MouseInputStateTest {
  protected:
    // This runs again before each table row, so every row begins from these values and then sets
    // its own last screen and option.
    void SetUp() override {
        MouseInputStateTest::SetUp();
        openOnCurrentWorkScreen = true;
        multiMouseEnabled = false;
        lastWindowPlacementScreen = -1;
    }
    // extra defaults to 0, which the table uses for an ordinary mouse event.
    void send(uintptr_t message, PointI point, uint64_t extra = 0) {
        MouseHookEvent event;
        event.point = point;
        event.extraInfo = extra;
        handleMouseHookEvent(message, event, services);
    }
    // Counts placeWindows calls recorded with this screen argument; -1 counts placements made with
    // no screen.
    size_t placements(int32_t screen) const {
        return services.count(FakeMouseInputServices::of("placeWindows", screen));
    }
};

struct TriggerRow {
    const char* name;
    uintptr_t message;
    PointI point;
    uint64_t extra;
    int32_t lastPlacedScreen;
    bool optionOn;
    int32_t placedScreen;  // -1: no placement
};

TEST_F(PlacementTriggerTest, HookTriggersTable) {
    // Screen 0 holds 510,400, screen 1 holds 2500,300 and 2500,400, and -50,300 lies on no screen.
    // A press places its screen whatever was placed last; a move places only when it reaches a
    // screen other than the last placed one; neither places with the option off.
    const TriggerRow rows[] = {
        {.name = "touch-down always places the touched screen",
         .message = HOOK_LBUTTONDOWN,
         .point = {2500, 300},
         .extra = TOUCH,
         .lastPlacedScreen = 1,
         .optionOn = true,
         .placedScreen = 1},
        {.name = "touch move on a new screen",
         .message = HOOK_MOUSEMOVE,
         .point = {2500, 300},
         .extra = TOUCH,
         .lastPlacedScreen = 0,
         .optionOn = true,
         .placedScreen = 1},
        {.name = "touch move on the last placed screen",
         .message = HOOK_MOUSEMOVE,
         .point = {2500, 300},
         .extra = TOUCH,
         .lastPlacedScreen = 1,
         .optionOn = true,
         .placedScreen = -1},
        {.name = "touch outside every screen",
         .message = HOOK_LBUTTONDOWN,
         .point = {-50, 300},
         .extra = TOUCH,
         .lastPlacedScreen = 0,
         .optionOn = true,
         .placedScreen = -1},
        {.name = "touch with the option off",
         .message = HOOK_LBUTTONDOWN,
         .point = {2500, 300},
         .extra = TOUCH,
         .lastPlacedScreen = 0,
         .optionOn = false,
         .placedScreen = -1},
        {.name = "left click always places the mouse's screen",
         .message = HOOK_LBUTTONDOWN,
         .point = {510, 400},
         .extra = 0,
         .lastPlacedScreen = 0,
         .optionOn = true,
         .placedScreen = 0},
        {.name = "mouse move onto another screen",
         .message = HOOK_MOUSEMOVE,
         .point = {2500, 400},
         .extra = 0,
         .lastPlacedScreen = 0,
         .optionOn = true,
         .placedScreen = 1},
        {.name = "mouse move on the last placed screen",
         .message = HOOK_MOUSEMOVE,
         .point = {510, 400},
         .extra = 0,
         .lastPlacedScreen = 0,
         .optionOn = true,
         .placedScreen = -1},
        {.name = "mouse move with the option off",
         .message = HOOK_MOUSEMOVE,
         .point = {2500, 400},
         .extra = 0,
         .lastPlacedScreen = 0,
         .optionOn = false,
         .placedScreen = -1},
    };
    for (const TriggerRow& row : rows) {
        SetUp();
        lastWindowPlacementScreen = row.lastPlacedScreen;
        openOnCurrentWorkScreen = row.optionOn;
        send(row.message, row.point, row.extra);
        // Adding the count for -1 catches a call with no screen. The sum catches a placement on
        // any screen other than the expected one.
        const size_t total = placements(0) + placements(1) + placements(-1);
        if (row.placedScreen < 0) {
            EXPECT_EQ(total, 0u) << row.name;
        } else {
            EXPECT_EQ(placements(row.placedScreen), 1u) << row.name;
            EXPECT_EQ(total, 1u) << row.name;
        }
    }
}

// A digitizer handle mapped to screen 1 sends one contact held for three tip-down records and then
// lifted. The contact places screen 1 once, not once per record.
TEST_F(PlacementTriggerTest, AHeldDigitizerContactPlacesItsScreenOnce) {
    const raw::Device digitizer = raw::device(0x77, "\\\\?\\HID#VID_0EEF&PID_C002&Col01#touch");
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
        mapHidDeviceHandlesToScreens[digitizer.handle] = 1;
    }
    for (bool tip : {true, true, true, false}) {
        processRawInputRecord(raw::touch(digitizer, 1, tip));
    }
    EXPECT_EQ(placements(1), 1u);
    openOnCurrentWorkScreen = false;
    // Clearing the recorded calls leaves only what the second contact, made with the option off,
    // records.
    services.calls.clear();
    for (bool tip : {true, true, false}) {
        processRawInputRecord(raw::touch(digitizer, 1, tip));
    }
    EXPECT_EQ(placements(1), 0u);
}

}  // namespace
