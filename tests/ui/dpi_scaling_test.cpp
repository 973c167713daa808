// The rules that lay windows out for their monitor's DPI.
#include "ui/dpi_scaling.h"

#include <gtest/gtest.h>

namespace {

// The results below match rounding at96 × dpi / 96 half away from zero. For example, 754 × 120 /
// 96 = 942.5 gives 943, and -15 × 144 / 96 = -22.5 gives -23.
TEST(DpiScaling, ValuesAt96DpiScaleAndRoundHalfAwayFromZero) {
    struct Case {
        const char* what;
        int32_t at96;
        uint32_t dpi;
        int32_t expected;
    };
    const Case cases[] = {
        {.what = "96 DPI keeps every value", .at96 = 657, .dpi = 96, .expected = 657},
        {.what = "200 %", .at96 = 754, .dpi = 192, .expected = 1508},
        {.what = "125 %, exact", .at96 = 16, .dpi = 120, .expected = 20},
        {.what = "125 %, half rounds up", .at96 = 754, .dpi = 120, .expected = 943},  // 942.5
        {.what = "150 %, half", .at96 = 19, .dpi = 144, .expected = 29},              // 28.5
        {.what = "175 %", .at96 = 79, .dpi = 168, .expected = 138},                   // 138.25
        {.what = "negative font height", .at96 = -15, .dpi = 144, .expected = -23},   // -22.5
        {.what = "negative, below half", .at96 = -13, .dpi = 120, .expected = -16},   // -16.25
        {.what = "zero", .at96 = 0, .dpi = 240, .expected = 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaleForDpi(c.at96, c.dpi), c.expected) << c.what;
    }
}

// At 150 %, a y of 139 scales to 208.5 and rounds to 209. Scaling the bottom edge instead would
// give (139 + 19) × 1.5 = 237, a height of 28. Scaling the height on its own gives 28.5, which
// rounds to 29, the same as the box at y 42.
TEST(DpiScaling, BoxesKeepEqualSizesEqualWherePositionsRoundDifferently) {
    // Two "?" pictures one above the other at 150 %: both 30 x 29, whatever their places round to.
    EXPECT_EQ(scaleBoxForDpi({.x = 694, .y = 42, .width = 20, .height = 19}, 144),
              (BoxI{.x = 1041, .y = 63, .width = 30, .height = 29}));
    EXPECT_EQ(scaleBoxForDpi({.x = 694, .y = 139, .width = 20, .height = 19}, 144),
              (BoxI{.x = 1041, .y = 209, .width = 30, .height = 29}));
    // At 200 % every edge simply doubles: 560 becomes 1120 and 220 becomes 440.
    EXPECT_EQ(scaleRectForDpi({.left = 20, .top = 52, .right = 560, .bottom = 220}, 192),
              (RectI{.left = 40, .top = 104, .right = 1120, .bottom = 440}));
    // 60..860 is 800 wide: at 125 % 1000 wide from 75, not 75..1075 rounded on its own.
    EXPECT_EQ(scaleRectForDpi({.left = 61, .top = 0, .right = 861, .bottom = 1}, 120),
              (RectI{.left = 76, .top = 0, .right = 1076, .bottom = 1}));
}

// Per monitor, the cases fall back from the monitor's DPI to the system's and then to 96 when a
// reading is missing, zero or too large. 960 is still believed here and 5000 is not.
TEST(DpiScaling, TheDpiOfAWindowFollowsHowTheProcessIsScaled) {
    struct Case {
        const char* what;
        DpiReadings readings;
        uint32_t expected;
    };
    const Case cases[] = {
        {.what = "per monitor: the monitor's own",
         .readings = {.awareness = DpiAwareness::PerMonitor, .monitorDpi = 144, .systemDpi = 96},
         .expected = 144},
        {.what = "per monitor, monitor unreadable: the system's",
         .readings = {.awareness = DpiAwareness::PerMonitor, .monitorDpi = {}, .systemDpi = 120},
         .expected = 120},
        {.what = "per monitor, a misread monitor: the system's",
         .readings = {.awareness = DpiAwareness::PerMonitor, .monitorDpi = 0, .systemDpi = 120},
         .expected = 120},
        {.what = "per monitor, nothing believable: 96",
         .readings = {.awareness = DpiAwareness::PerMonitor, .monitorDpi = 5000, .systemDpi = 0},
         .expected = 96},
        {.what = "system aware: one DPI everywhere",
         .readings = {.awareness = DpiAwareness::System, .monitorDpi = 192, .systemDpi = 144},
         .expected = 144},
        {.what = "unaware: the system stretches, the layout stays at 96",
         .readings = {.awareness = DpiAwareness::Unaware, .monitorDpi = 192, .systemDpi = 192},
         .expected = 96},
        {.what = "the highest believed DPI",
         .readings = {.awareness = DpiAwareness::PerMonitor, .monitorDpi = 960, .systemDpi = 96},
         .expected = 960},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layoutDpi(c.readings), c.expected) << c.what;
    }
}

TEST(DpiScaling, TheSystemsAwarenessValuesAreRead) {
    EXPECT_EQ(dpiAwarenessFromSystemValue(0), DpiAwareness::Unaware);
    EXPECT_EQ(dpiAwarenessFromSystemValue(1), DpiAwareness::System);
    EXPECT_EQ(dpiAwarenessFromSystemValue(2), DpiAwareness::PerMonitor);
    // -1 is not one of the three known values, so it is read as Unaware.
    EXPECT_EQ(dpiAwarenessFromSystemValue(-1), DpiAwareness::Unaware) << "the invalid value";
}

// The frame is taken out at 96 DPI and the system's frame for the new DPI is added back. At 192,
// the width 754 - 6 = 748 doubles to 1496, and 1496 + 12 = 1508. The height 657 - 29 = 628 doubles
// to 1256, and 1256 + 52 = 1308.
TEST(DpiScaling, TheClientAreaScalesAndTheFrameIsTheSystems) {
    // The configuration window: 754 x 657 outside at 96 DPI with a 6 x 29 frame.
    EXPECT_EQ(windowSizeForDpi({.width = 754, .height = 657}, {.width = 6, .height = 29},
                               {.width = 6, .height = 29}, 96),
              (SizeI{.width = 754, .height = 657}));
    EXPECT_EQ(windowSizeForDpi({.width = 754, .height = 657}, {.width = 6, .height = 29},
                               {.width = 12, .height = 52}, 192),
              (SizeI{.width = 1508, .height = 1308}));
    // A popup without a frame simply scales.
    EXPECT_EQ(windowSizeForDpi({.width = 240, .height = 40}, {}, {}, 144),
              (SizeI{.width = 360, .height = 60}));
}

TEST(DpiScaling, AWindowThatGrewIsMovedBackOntoItsMonitor) {
    const RectI area{.left = 0, .top = 0, .right = 1920, .bottom = 1040};
    EXPECT_EQ(keepInside({.left = 100, .top = 100, .right = 600, .bottom = 400}, area),
              (RectI{.left = 100, .top = 100, .right = 600, .bottom = 400}));
    // The rectangle is 1508 wide, so it is shifted left by 2308 - 1920 = 388 to span 412..1920. At
    // 1308 high it cannot fit in 1040, so its top is put at 0 and its bottom runs past the area.
    EXPECT_EQ(keepInside({.left = 800, .top = 200, .right = 2308, .bottom = 1508}, area),
              (RectI{.left = 412, .top = 0, .right = 1920, .bottom = 1308}))
        << "taller than the area: its top stays visible";
    // A rectangle left of an area with negative coordinates is moved right by 976, from -2000 to
    // -1024. Its width of 1000 and its vertical position stay the same.
    EXPECT_EQ(keepInside({.left = -2000, .top = 50, .right = -1000, .bottom = 450},
                         {.left = -1024, .top = 0, .right = 0, .bottom = 768}),
              (RectI{.left = -1024, .top = 50, .right = -24, .bottom = 450}));
}

}  // namespace
