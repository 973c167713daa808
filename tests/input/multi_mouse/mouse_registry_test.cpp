// Which device is a mouse: registration on the first movement or left press, reconnection by
// name, the 64-mouse limit, touch digitizers in mouse emulation, and devices whose name cannot
// be read.
#include <gtest/gtest.h>

#include "input/ghost_pointer/ghost_state.h"
#include "input/multi_mouse/mouse_registry.h"
#include "input/multi_mouse/speed_calibration.h"
#include "state/globals.h"
#include "state/settings_saver.h"
#include "tests/input/multi_mouse/multi_mouse_fixture.h"

namespace {

using RegistryTest = MultiMouseTest;

// One registration scenario. Defaults: the last pen event 100000 ms ago, no button held by mouse
// 0, no mixed movement, no buttons and no movement, and no registration.
struct RegistrationCase {
    const char* name;
    int64_t msSincePen = 100000;
    bool otherMouseHoldsButton = false;
    bool mixed = false;
    uint16_t buttonFlags = 0;
    int32_t dx = 0;
    bool registers = false;
};

TEST_F(RegistryTest, ANewMouseRegistersOnlyWhenNothingSpeaksAgainstIt) {
    // The pen cases mark the limit: a pen event 150 ms earlier blocks registration and one 151 ms
    // earlier does not. A left press alone registers, but 0x0003, a press and release in one
    // report, does not.
    const RegistrationCase cases[] = {
        {.name = "movement", .dx = 3, .registers = true},
        {.name = "plain left press", .buttonFlags = 0x0001, .registers = true},
        {.name = "left press with release", .buttonFlags = 0x0003, .registers = false},
        {.name = "right press", .buttonFlags = 0x0004, .registers = false},
        {.name = "wheel", .buttonFlags = 0x0400, .registers = false},
        {.name = "pen 150 ms ago", .msSincePen = 150, .dx = 3, .registers = false},
        {.name = "pen 151 ms ago", .msSincePen = 151, .dx = 3, .registers = true},
        {.name = "a mouse holds a button",
         .otherMouseHoldsButton = true,
         .dx = 3,
         .registers = false},
        {.name = "mixed movement", .mixed = true, .dx = 3, .registers = false},
    };
    for (const RegistrationCase& c : cases) {
        // SetUp runs again for each case because TEST_F calls it only once, and each case needs
        // mouse 0 alone and fresh globals.
        SetUp();
        registerMice(1);
        // Set relative to the clock, so msSincePen is exactly the gap the raw side measures.
        lastPenEventOccurred = services.clock - c.msSincePen;
        // 0x1 marks mouse 0's left button as held.
        mouseButtonDownBits[0] = c.otherMouseHoldsButton ? 0x1 : 0;
        mixedMouseMovement = c.mixed;
        RawInputRecord record = raw::mouseButtons(testMouse(1), c.buttonFlags);
        record.mouse.lastX = c.dx;
        play(record);
        EXPECT_EQ(mouseCount, c.registers ? 2 : 1) << c.name;
        // -1 is what the lookup gives for a handle that is not registered.
        EXPECT_EQ(registeredMouseIndex(testMouse(1).handle), c.registers ? 1 : -1) << c.name;
    }
}

TEST_F(RegistryTest, ANewMouseStartsAtTheDefaultPointsOnItsSavedMonitorWithItsSavedBenchmark) {
    registerMice(1);
    {
        std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
        // Stored under mouse 1's name before it registers, so registration picks the benchmark up
        // by name.
        lastSavedMouseBenchmarks[testMouse(1).name] = 1.3f;
    }
    screenLastMouse[1][0] = PointI{7, 7};  // left by a mouse removed earlier
    play(raw::mouseMove(testMouse(1), 2, 0));
    ASSERT_EQ(mouseCount, 2);
    EXPECT_FLOAT_EQ(mouseSpeedBenchmarks[1], 1.3f);
    EXPECT_EQ(onScreen[1], 0);
    // On 1920 x 1080 screen 0 the default is the centre (960, 540) moved to (981, 545), which
    // replaces the stale (7, 7).
    EXPECT_EQ(screenLastMouse[1][0].load(), (PointI{981, 545}));
    // Screen 1 sits to the right of screen 0, so its default is 1920 + 981 = 2901 across at the
    // same height.
    EXPECT_EQ(screenLastMouse[1][1].load(), (PointI{2901, 545}));
    EXPECT_EQ(iconWidth[1], 32);
    EXPECT_EQ(mouseLastMoved[1], services.clock);
    EXPECT_TRUE(services.called("createGhosts(1)"));
    {
        std::lock_guard<std::mutex> lock(mouseNamesMutex);
        EXPECT_EQ(mouseNames[1], testMouse(1).name);
    }
}

// Until a mouse registers, mouse 0 stands for the pointer, and the hook has remembered where it
// was: the first mouse's raw input, read after its moves and clicks were taken, keeps those
// places, so a touch still brings the pointer back there.
TEST_F(RegistryTest, TheFirstMouseKeepsThePlacesThePointerWasTrackedAt) {
    screenLastMouse[0][0] = PointI{400, 300};
    screenLastMouse[0][1] = PointI{2500, 700};
    // This move registers mouse 0; the expectations below show that registration does not reset
    // the positions stored earlier.
    play(raw::mouseMove(testMouse(0), 2, 0));
    ASSERT_EQ(mouseCount, 1);
    EXPECT_EQ(screenLastMouse[0][0].load(), (PointI{400, 300}));
    EXPECT_EQ(screenLastMouse[0][1].load(), (PointI{2500, 700}));
}

// A new mouse is listed in CONFIG.ini with its monitor: a save follows soon.
TEST_F(RegistryTest, ANewMouseIsNotedForSaving) {
    // Clears any pending save, so only the registration below can make one pending.
    settingsSaver().saveStarted();  // nothing pending
    play(raw::mouseMove(testMouse(0), 2, 0));
    ASSERT_EQ(mouseCount, 1);
    EXPECT_TRUE(settingsSaver().savePending());
    // Clears the pending save again so it does not carry into later tests.
    settingsSaver().saveStarted();
}

TEST_F(RegistryTest, AReconnectedMouseKeepsItsIndexPositionsAndBenchmark) {
    registerMice(2);
    mouseSpeedBenchmarks[1] = 1.7f;
    screenLastMouse[1][1] = PointI{3000, 100};
    raw::Device again = testMouse(1);
    // Same name with a new handle: the device is taken as mouse 1 again, and its slot takes the
    // new handle.
    again.handle = reinterpret_cast<DeviceHandle>(0x999);
    services.clock += 1000;
    play(raw::mouseMove(again, 1, 0));
    EXPECT_EQ(mouseCount, 2);
    EXPECT_EQ(mice[1].load(), again.handle);
    EXPECT_FLOAT_EQ(mouseSpeedBenchmarks[1], 1.7f);
    EXPECT_EQ(screenLastMouse[1][1].load(), (PointI{3000, 100}));
}

TEST_F(RegistryTest, SixtyFourMiceRegisterAndTheSixtyFifthIsRefused) {
    // registerMice asserts that all 64 registered; the 65th device, moving 1000 ms later, is
    // refused.
    registerMice(64);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(registeredMouseIndex(testMouse(i).handle), i);
    }
    services.clock += 1000;
    play(raw::mouseMove(testMouse(64), 1, 0));
    EXPECT_EQ(mouseCount, 64);
    EXPECT_EQ(registeredMouseIndex(testMouse(64).handle), -1);
}

TEST_F(RegistryTest, ADeviceWhoseInputCarriesExtraInformationIsNeverAMouse) {
    // A move whose message carries this extra information puts the handle in the not-mouse list
    // instead of registering it.
    services.messageExtraInfo = 0xFF515780;
    play(raw::mouseMove(testMouse(7), 5, 5));
    EXPECT_EQ(mouseCount, 0);
    EXPECT_EQ(notMouseCount, 1);
    EXPECT_EQ(notMice[0].load(), testMouse(7).handle);
    services.messageExtraInfo = 0;
    // With the extra information cleared, the same handle is still refused: it stays in the list
    // and is not added a second time.
    play(raw::mouseMove(testMouse(7), 5, 5));
    EXPECT_EQ(mouseCount, 0);
    EXPECT_EQ(notMouseCount, 1);
}

TEST_F(RegistryTest, TheNameIsReadOnlyForHandlesNotKnownYet) {
    registerMice(3);
    // 30 rounds of moves, presses and releases by the three registered mice. settle cleared the
    // calls made during registration, so any read counted here would come from a known handle.
    for (int i = 0; i < 30; ++i) {
        services.clock += 7;
        play(raw::mouseMove(testMouse(i % 3), 2, 1));
        play(raw::mouseButtons(testMouse(i % 3), 0x0001));
        play(raw::mouseButtons(testMouse(i % 3), 0x0002));
    }
    EXPECT_EQ(services.count("readName"), 0u);
}

TEST_F(RegistryTest, MiceWhoseNamesCannotBeReadStayApartAndAreNeverSaved) {
    // Both names are empty, so only their handles tell the two devices apart, and the first
    // device's return keeps index 0.
    const raw::Device first = raw::device(0x501, "");
    const raw::Device second = raw::device(0x502, "");
    play(raw::mouseMove(first, 1, 0));
    services.clock += 500;
    play(raw::mouseMove(second, 1, 0));
    services.clock += 500;
    play(raw::mouseMove(first, 1, 0));
    EXPECT_EQ(mouseCount, 2);
    EXPECT_EQ(registeredMouseIndex(first.handle), 0);
    EXPECT_EQ(registeredMouseIndex(second.handle), 1);
    int saves = 0;
    // The lambda captures nothing, so it reaches saves through this static pointer.
    static int* counter = nullptr;
    counter = &saves;
    // With no readable name on either mouse, the check finds nothing to save.
    runBenchmarkSaveCheck(services.clock, [] { ++*counter; });
    EXPECT_EQ(saves, 0);
}

TEST_F(RegistryTest, WithMultiMouseOffNoMouseRegistersAndNoNameIsRead) {
    multiMouseEnabled = false;
    play(raw::mouseMove(testMouse(0), 4, 4));
    EXPECT_EQ(mouseCount, 0);
    EXPECT_EQ(services.count("readName"), 0u);
}

TEST_F(RegistryTest, DefaultPositionIsTheCentreMovedRightAndDownOnLargeScreens) {
    {
        std::lock_guard<std::mutex> lock(screensMutex);
        screens[0] = ScreenInfo{0, 0, 1920, 1080, 1.0f};
        // An 80 x 80 screen gets its exact centre (40, 40), while 1920 x 1080 gets (981, 545).
        screens[1] = ScreenInfo{0, 0, 80, 80, 1.0f};
    }
    setDefaultMousePosition(3, 0);
    setDefaultMousePosition(3, 1);
    EXPECT_EQ(screenLastMouse[3][0].load(), (PointI{981, 545}));
    EXPECT_EQ(screenLastMouse[3][1].load(), (PointI{40, 40}));
    screenLastMouse[3][0] = PointI{1, 1};
    // A mouse index of -1 or a screen of -1 changes nothing, so the (1, 1) written above stays.
    setDefaultMousePosition(-1, 0);
    setDefaultMousePosition(3, -1);
    EXPECT_EQ(screenLastMouse[3][0].load(), (PointI{1, 1}));
}

TEST_F(RegistryTest, ResettingButtonBitsForgetsEveryHeldButton) {
    registerMice(3);
    mouseButtonDownBits[0] = 0x1;
    // 0x104 holds two buttons at once; both must be cleared.
    mouseButtonDownBits[2] = 0x104;
    resetMouseBitFlags();
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(mouseButtonDownBits[m], 0) << m;
    }
}

}  // namespace
