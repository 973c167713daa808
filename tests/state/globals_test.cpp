/*
 * Checks the program-wide device and screen state. It covers the values at start, and that
 * initialiseArrays resets only the per-device arrays and gives the same result when called twice.
 * It also checks what the two Restore Defaults steps, resetRuntimeStateForDefaults and
 * resetDeviceStateAfterMonitorCheck, put back.
 */
#include "state/globals.h"

#include <gtest/gtest.h>

namespace {

// Puts mess into the arrays and the fields initialiseArrays must leave alone.
void dirtyEverything() {
    // Each slot gets a value unlike its start value, so expectStartValues fails for any slot a
    // reset skips.
    for (int i = 0; i < MAX_DEVICES; ++i) {
        onScreen[i] = 5;
        mouseSpeedBenchmarks[i] = 3.0f;
        keyboardAssignedToMouse[i] = 2;
        kbKeystrokeCount[i] = 9;
        screenLastMouse[i][i] = PointI{1, 2};
        // The handle values are only compared, never used as handles.
        notMice[i] = reinterpret_cast<DeviceHandle>(0x10);
        keyboardAssignedToWindow[i] = reinterpret_cast<WindowHandle>(0x20);
        windowRestorePositions[i][reinterpret_cast<WindowHandle>(0x30)] = RectI{1, 2, 3, 4};
        screens[i] = ScreenInfo{1, 2, 3, 4, 2.0f};
        mouseNames[i] = "mouse";
        keyboardNames[i] = "keyboard";
    }
    mouseCount = 3;
}

void expectStartValues() {
    for (int i = 0; i < MAX_DEVICES; ++i) {
        EXPECT_EQ(onScreen[i], 0);
        EXPECT_FLOAT_EQ(mouseSpeedBenchmarks[i], 1.0f);
        EXPECT_EQ(keyboardAssignedToMouse[i], -1);
        EXPECT_EQ(kbKeystrokeCount[i], 0);
        EXPECT_TRUE(windowRestorePositions[i].empty());
        EXPECT_EQ(screens[i].left, 0);
        EXPECT_EQ(screens[i].width, 800);
        EXPECT_EQ(screens[i].height, 800);
        EXPECT_FLOAT_EQ(screens[i].scale, 1.0f);
        EXPECT_TRUE(mouseNames[i].empty());
        EXPECT_TRUE(keyboardNames[i].empty());
        for (int s = 0; s < MAX_DEVICES; ++s) {
            // Every mouse's remembered position on every screen starts at 400,400, the middle of
            // the 800 by 800 start screen. Each entry is read with load, so each is an atomic.
            EXPECT_EQ(screenLastMouse[i][s].load(), (PointI{400, 400}));
        }
    }
}

// Reads the state as the program starts it. It holds only when it runs before the tests below
// change that state, as gtest's default order does.
TEST(ProgramState, StartValues) {
    expectStartValues();
    EXPECT_EQ(screenCount, 1);
    EXPECT_EQ(previousMouse, -1);
    EXPECT_EQ(currentKeyboard, -1);
    // The start bounds are 2400 by 1800, while Restore Defaults sets 1600 by 800, so the two
    // starting points differ.
    EXPECT_EQ(fullBoundsRight, 2400);
    EXPECT_EQ(fullBoundsBottom, 1800);
    EXPECT_EQ(screenSwitchMacroIsAltPlus, 81);  // Alt+Q
    EXPECT_EQ(pauseMacroIsAltShiftPlus, 84);    // Alt+Shift+T
    EXPECT_EQ(runescapeModeDelayMs, 50);
    EXPECT_FALSE(runescapeMode);
    EXPECT_TRUE(separateMouseAndTouch);
    EXPECT_FALSE(foundDefaultInstallationType);
    EXPECT_EQ(lastTouchDownEventTime, -1);
    EXPECT_EQ(APP_VERSION, "221");
}

TEST(ProgramState, InitialiseArraysResetsDevicesAndKeepsTheRest) {
    dirtyEverything();
    initialiseArrays();
    initialiseArrays();  // twice is the same as once
    expectStartValues();
    for (int i = 0; i < MAX_DEVICES; ++i) {
        EXPECT_EQ(notMice[i], reinterpret_cast<DeviceHandle>(0x10));
        EXPECT_EQ(keyboardAssignedToWindow[i], reinterpret_cast<WindowHandle>(0x20));
    }
    EXPECT_EQ(mouseCount, 3);
    // Set back to zero so later tests start with no mice.
    mouseCount = 0;
}

TEST(RestoreDefaults, RuntimeStateAndSharedContainersAreReset) {
    mouseCount = 3;
    keyboardCount = 2;
    currentKeyboard = 1;
    screenCount = 4;
    fullBoundsRight = 5000;
    lastMoveWasPen = true;
    lastTouchDownEventTime = 1234;
    // Each container gets one entry first, so the empty checks prove the reset cleared it.
    keyDecisionBuffer.push_back(KeyboardDecisionRecord{});
    savedKeyboardAssignments["kb"] = "mouse";
    lastSavedMouseBenchmarks["mouse"] = 2.0f;
    mouseResidesOnMonitor["mouse"] = "monitor";
    resetRuntimeStateForDefaults();
    EXPECT_EQ(mouseCount, 0);
    EXPECT_EQ(keyboardCount, 0);
    EXPECT_EQ(currentKeyboard, -1);
    EXPECT_EQ(screenCount, 1);
    EXPECT_EQ(fullBoundsRight, 1600);
    EXPECT_EQ(fullBoundsBottom, 800);
    EXPECT_FALSE(lastMoveWasPen);
    EXPECT_EQ(lastTouchDownEventTime, -1);
    EXPECT_TRUE(keyDecisionBuffer.empty());
    EXPECT_TRUE(savedKeyboardAssignments.empty());
    EXPECT_TRUE(lastSavedMouseBenchmarks.empty());
    EXPECT_TRUE(mouseResidesOnMonitor.empty());
}

TEST(RestoreDefaults, DeviceStateAfterTheMonitorCheck) {
    defaultMonitor = 2;
    onScreen[0] = 0;
    rawInputBenchDeltaX = 7;
    hidDeviceDescriptionToMonitorDescriptionMap["touch"] = "monitor";
    mapHidDeviceHandlesToScreens[reinterpret_cast<DeviceHandle>(1)] = 1;
    // 99 is the time handed in, and it becomes mouseBenchingSince. Each onScreen slot takes
    // defaultMonitor, here 2.
    resetDeviceStateAfterMonitorCheck(99);
    EXPECT_EQ(onScreen[0], 2);
    EXPECT_EQ(rawInputBenchDeltaX, 0);
    EXPECT_EQ(mouseBenchingSince, 99);
    EXPECT_TRUE(hidDeviceDescriptionToMonitorDescriptionMap.empty());
    EXPECT_TRUE(mapHidDeviceHandlesToScreens.empty());
}

}  // namespace
