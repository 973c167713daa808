/*
 * Tests processHidTouchInput by building blocks of digitizer reports in the fixture and checking
 * the fake services' call log and the shared globals it leaves behind. The fixture takes services,
 * with their call names and clock, from MouseInputStateTest. Each test sets the globals it needs,
 * such as the handle-to-screen map, before sending blocks. The cases cover a press held and
 * released, a stray report, reports too short to hold a tip byte, release without separation, and
 * touch delay mode.
 */
#include "input/raw_touch_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/input/fake_mouse_input_services.h"

namespace {

// 0x77 is 119 in decimal, which is why the expected call names read "deviceName(119)" and
// "learnHidMonitor(119)".
DeviceHandle const DIGITIZER = reinterpret_cast<DeviceHandle>(0x77);

class RawTouchTest : public MouseInputStateTest {
  protected:
    // One block with one report per tip state given.
    void reports(std::vector<bool> tips, uint32_t sizeHid = 4) {  // sizeHid at most 4
        // Each report is the first sizeHid bytes of {1, tip, 0, 0}: for tips {true, false} and
        // sizeHid 4, data is 1,1,0,0,1,0,0,0 and count is 2.
        std::vector<uint8_t> data;
        for (bool tip : tips) {
            const uint8_t full[4] = {1, static_cast<uint8_t>(tip ? 1 : 0), 0, 0};
            data.insert(data.end(), full, full + sizeHid);
        }
        HidInputBlock block;
        block.device = DIGITIZER;
        block.sizeHid = sizeHid;
        block.count = static_cast<uint32_t>(tips.size());
        // The block points into the local vector, so processHidTouchInput must be called before
        // this function returns.
        block.data = data.data();
        block.dataSize = data.size();
        processHidTouchInput(block, services);
    }
};

// A single down report makes no call. The next block of two downs runs the held steps once. Two
// single up reports then run learning and focus once each, and leave one device description
// stored.
TEST_F(RawTouchTest, DownDownUpUpRunsTheHeldAndReleaseStepsOnce) {
    keyFocusOnPenUp = true;
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
        mapHidDeviceHandlesToScreens[DIGITIZER] = 1;
    }
    reports({true});
    EXPECT_TRUE(services.calls.empty());
    EXPECT_FALSE(lastMoveWasPen);
    reports({true, true});
    EXPECT_EQ(services.count("deviceName(119)"), 1u);
    EXPECT_EQ(services.count("searchHidMonitors"), 1u);
    EXPECT_EQ(services.count("showGhost(0)"), 1u);
    EXPECT_TRUE(lastMoveWasPen);
    EXPECT_TRUE(hidTrackPenDown);
    EXPECT_EQ(lastPenScreen, 1);
    EXPECT_EQ(lastPenEventOccurred, services.clock);
    reports({false});
    reports({false});
    EXPECT_EQ(services.count("learnHidMonitor(119)"), 1u);
    EXPECT_EQ(services.count("instantFocus(10)"), 1u);
    EXPECT_FALSE(hidTrackPenDown);
    std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToDescriptionsMutex);
    EXPECT_EQ(mapHidDeviceHandlesToDescriptions.size(), 1u);
}

TEST_F(RawTouchTest, AStrayReportDoesNothing) {
    reports({true});
    reports({false});  // released: learning runs, but no held steps happened
    EXPECT_FALSE(services.called("showGhost(0)"));
    EXPECT_FALSE(services.called("deviceName(119)"));
    EXPECT_FALSE(lastMoveWasPen);
}

// With sizeHid 1 or 0, a report cannot reach byte 1, where the tip bit sits, so nothing is called
// and no touch state is kept.
TEST_F(RawTouchTest, ShortReportsAreIgnored) {
    reports({true, true}, 1);
    reports({true, true}, 0);
    EXPECT_TRUE(services.calls.empty());
    std::lock_guard<std::mutex> lock(hidTouchStatesMutex);
    EXPECT_TRUE(hidTouchStates.empty());
}

// With separateMouseAndTouch off, one block of down, down, up stores screen 1 in onScreen[0] and
// checks the foreground window instead of calling instantFocus.
TEST_F(RawTouchTest, ReleaseWithoutSeparationRemembersTheWindowInFront) {
    separateMouseAndTouch = false;
    {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
        mapHidDeviceHandlesToScreens[DIGITIZER] = 1;
    }
    reports({true, true, false});
    EXPECT_EQ(onScreen[0], 1);
    EXPECT_TRUE(services.called("checkForeground"));
    EXPECT_FALSE(services.called("instantFocus(10)"));
}

TEST_F(RawTouchTest, TouchDelayModeIgnoresDigitizers) {
    runescapeMode = true;
    reports({true, true, false});
    EXPECT_TRUE(services.calls.empty());
}

}  // namespace
