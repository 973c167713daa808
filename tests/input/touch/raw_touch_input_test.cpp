/*
 * Feeds raw touch records from one digitizer through processRawInputRecord and checks which steps
 * a contact runs. It reads the results from the fake services and the shared globals of
 * MouseInputStateTest. A first down does nothing, later downs run the held steps, and the release
 * learns the device and then focuses or checks the foreground, as the flags choose. Short reports
 * and the touch delay mode leave the services uncalled.
 */
#include "input/touch/raw_touch_input.h"

#include <gtest/gtest.h>

#include <vector>

#include "input/raw_input/raw_input_processing.h"
#include "tests/input/fake_mouse_input_services.h"
#include "tests/input/raw_input/raw_input_player.h"

namespace {

const raw::Device DIGITIZER = raw::device(0x77, "\\\\?\\HID#VID_0EEF&PID_C002&Col01#touch");

class RawTouchTest : public MouseInputStateTest {
  protected:
    // Each flag becomes one touch record with report id 1 from the digitizer, so a list of flags
    // plays one contact's reports in order.
    void contacts(const std::vector<bool>& tips) {
        for (bool tip : tips) {
            processRawInputRecord(raw::touch(DIGITIZER, 1, tip));
        }
    }
    // Writes the digitizer's screen pairing while holding that map's mutex.
    void pairDigitizerWith(int32_t screen) {
        std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToScreensMutex);
        mapHidDeviceHandlesToScreens[DIGITIZER.handle] = screen;
    }
};

TEST_F(RawTouchTest, DownDownUpUpRunsTheHeldAndReleaseStepsOnce) {
    keyFocusOnPenUp = true;
    pairDigitizerWith(1);
    contacts({true});
    EXPECT_TRUE(services.calls.empty());
    EXPECT_FALSE(lastMoveWasPen);
    // The second and third downs are both held reports, yet searching and the ghost happen once
    // each.
    contacts({true, true});
    EXPECT_EQ(services.count("searchHidMonitors"), 1u);
    EXPECT_EQ(services.count("showGhost(0)"), 1u);
    EXPECT_TRUE(lastMoveWasPen);
    EXPECT_TRUE(touchContactHeld());
    EXPECT_EQ(lastPenScreen, 1);
    EXPECT_EQ(lastPenEventOccurred, services.clock);
    contacts({false, false});
    // 119 is the digitizer's handle 0x77 written in decimal.
    EXPECT_EQ(services.count("learnHidMonitor(119)"), 1u);
    EXPECT_EQ(services.count("instantFocus(10)"), 1u);
    EXPECT_FALSE(touchContactHeld());
    std::lock_guard<std::mutex> lock(mapHidDeviceHandlesToDescriptionsMutex);
    ASSERT_EQ(mapHidDeviceHandlesToDescriptions.size(), 1u);
    EXPECT_EQ(mapHidDeviceHandlesToDescriptions[DIGITIZER.handle], DIGITIZER.name);
}

TEST_F(RawTouchTest, AStrayReportDoesNothing) {
    contacts({true, false});  // released: learning runs, but no held steps happened
    EXPECT_FALSE(services.called("showGhost(0)"));
    EXPECT_FALSE(services.called("searchHidMonitors"));
    EXPECT_FALSE(lastMoveWasPen);
}

TEST_F(RawTouchTest, ShortReportsAreIgnored) {
    for (uint32_t size : {0u, 1u}) {
        RawInputRecord record = raw::recordOf(RawInputKind::Hid, DIGITIZER);
        record.hid.reportSize = size;
        record.hid.reportCount = 2;
        record.hid.reports.assign(size * 2, 1);
        processRawInputRecord(record);
        processRawInputRecord(record);
    }
    // Reports of zero or one byte, each given twice, neither call a service nor leave a tracked
    // contact.
    EXPECT_TRUE(services.calls.empty());
    EXPECT_EQ(trackedTouchContactCount(), 0u);
}

TEST_F(RawTouchTest, ReleaseWithoutSeparationRemembersTheWindowInFront) {
    separateMouseAndTouch = false;
    pairDigitizerWith(1);
    contacts({true, true, false});
    // With separation off, the release sets the mouse's screen entry to the digitizer's paired
    // screen 1 and checks the foreground instead of focusing.
    EXPECT_EQ(onScreen[0], 1);
    EXPECT_TRUE(services.called("checkForeground"));
    EXPECT_FALSE(services.called("instantFocus(10)"));
}

TEST_F(RawTouchTest, TouchDelayModeIgnoresDigitizers) {
    runescapeMode = true;
    contacts({true, true, false});
    EXPECT_TRUE(services.calls.empty());
    HidInputBlock block;  // also when handed over directly
    const uint8_t report[2] = {1, 1};
    block.device = DIGITIZER.handle;
    block.sizeHid = 2;
    block.count = 1;
    block.data = report;
    block.dataSize = 2;
    // Given twice, so that the second report would be a held one if the mode let the digitizer
    // through.
    processHidTouchInput(block, services);
    processHidTouchInput(block, services);
    EXPECT_TRUE(services.calls.empty());
}

}  // namespace
