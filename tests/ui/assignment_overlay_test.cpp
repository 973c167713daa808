/*
 * Checks the geometry and texts of the keyboard-pairing overlay, and the timed remover that blinks
 * the pairing result. The geometry tests call overlayPanelRect and overlayTextRect with a dpi and
 * compare exact rectangles. The text tests check how keyboard and mouse numbers and the special
 * values -2 and -1 are written. The remover tests drive runKeyboardAssignedMessageRemover against
 * RecordingDisplay, whose virtual clock turns each sleep into a timestamp. They share program
 * globals that the fixture sets before each test and resets after it.
 */
#include "ui/assignment_overlay.h"

#include <gtest/gtest.h>

#include <vector>

#include "state/globals.h"
#include "tests/state/program_state.h"

namespace {

TEST(AssignmentOverlay, PanelIsCentredOnItsScreenTruncatingTowardZero) {
    // Each case pairs a screen with the panel expected at base dpi, which is 920 by 320 px.
    struct Case {
        const char* what;
        ScreenInfo screen;
        RectI panel;
    };
    // In the odd case the spare width 1023 - 920 = 103 halves to 51, so left is -1024 + 51 = -973.
    // In the narrow case the spare height 301 - 320 = -19 halves to -9, not -10, which is the
    // truncation toward zero the test names.
    const Case cases[] = {
        {.what = "primary",
         .screen = {.left = 0, .top = 0, .width = 1920, .height = 1080},
         .panel = {.left = 500, .top = 380, .right = 1420, .bottom = 700}},
        {.what = "left of the primary, odd size",
         .screen = {.left = -1024, .top = 0, .width = 1023, .height = 767},
         .panel = {.left = -973, .top = 223, .right = -53, .bottom = 543}},
        {.what = "narrower than the panel",
         .screen = {.left = 0, .top = 0, .width = 800, .height = 301},
         .panel = {.left = -60, .top = -9, .right = 860, .bottom = 311}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlayPanelRect(c.screen, BASE_DPI), c.panel) << c.what;
    }
}

TEST(AssignmentOverlay, AtHigherDpiThePanelGrowsAroundTheSameCentre) {
    // The scale field is 2.0, yet at 144 dpi the panel is 1380 by 480, 1.5 times base, so the size
    // follows the dpi argument: (3840 - 1380) / 2 = 1230.
    const ScreenInfo screen{.left = 0, .top = 0, .width = 3840, .height = 2160, .scale = 2.0f};
    EXPECT_EQ(overlayPanelRect(screen, 192),
              (RectI{.left = 1000, .top = 760, .right = 2840, .bottom = 1400}));
    EXPECT_EQ(overlayPanelRect(screen, 144),
              (RectI{.left = 1230, .top = 840, .right = 2610, .bottom = 1320}));
}

TEST(AssignmentOverlay, TextTopRisesFourteenPixelsPerLine) {
    // The text rectangle keeps a 60 px margin inside the 920 px panel and a fixed bottom, and only
    // its top moves. The assigning prompt's top sits 70 px, five lines of 14 px, above the first
    // prompt's.
    EXPECT_EQ(overlayTextRect(firstKeyboardPrompt().lineShift, BASE_DPI),
              (RectI{60, 104, 860, 300}));
    EXPECT_EQ(overlayTextRect(assigningKeyboardPrompt(0).lineShift, BASE_DPI),
              (RectI{60, 34, 860, 300}));
    EXPECT_EQ(overlayTextRect(keyboardAssignedResult(0, 0).lineShift, BASE_DPI),
              (RectI{60, 146, 860, 300}));
    EXPECT_EQ(overlayTextRect(assigningKeyboardPrompt(0).lineShift, 192),
              (RectI{120, 68, 1720, 600}))
        << "at 200 % every value doubles";
}

TEST(AssignmentOverlay, TextsNumberDevicesFromZero) {
    EXPECT_EQ(keyboardAssignedResult(1, 2).text, "Keyboard 1 has been assigned to mouse 2.");
    // A mouse value of -2 reads as window-assigned and -1 as non-assigned.
    EXPECT_EQ(keyboardAssignedResult(0, -2).text, "Keyboard 0 has been window-assigned.");
    EXPECT_EQ(keyboardAssignedResult(3, -1).text, "Keyboard 3 has been non-assigned.");
    const OverlayMessage assigning = assigningKeyboardPrompt(0);
    EXPECT_EQ(assigning.format, OVERLAY_FORMAT_LEFT);
    // rfind from position 0 can only match at the start, so this checks that the text begins with
    // the heading.
    EXPECT_EQ(assigning.text.rfind("Assigning Keyboard No. 0\n\n", 0), 0u);
    EXPECT_NE(assigning.text.find("2) Press W on any keyboard to make keyboard 0 a "
                                  "window-assigned keyboard.\n3) Press N"),
              std::string::npos);
}

// Records what the task shows, stamped with the time its sleeps add up to.
class RecordingDisplay : public OverlayDisplay {
  public:
    struct Shown {
        int32_t atMs;
        OverlayMessage message;
    };
    void show(const OverlayMessage& message) override { shown.push_back({nowMs, message}); }
    // Advances the clock instead of waiting, so a three-second run finishes at once and its timing
    // can be checked exactly.
    void sleepMs(uint32_t ms) override { nowMs += static_cast<int32_t>(ms); }
    void restoreConfigWindow() override { ++restores; }

    int32_t nowMs = 0;
    int restores = 0;
    std::vector<Shown> shown;
};

class KeyboardAssignedRemoverTest : public ::testing::Test {
  protected:
    // Starts each test with keyboard 1 just paired to mouse 2, the full message time left and a
    // non-null overlay window, which is the state in which the remover blinks the result.
    void SetUp() override {
        resetProgramState();
        keyboardAssignedMessageTimer = KEYBOARD_ASSIGNED_MESSAGE_MS;
        assignKeyboardSelected = 1;
        keyboardAssignedToMouse[1] = 2;
        assignKeyboardPhase = AssignKeyboardPhase::KbAssigned;
        assignKeyboardOverlayWindow = reinterpret_cast<WindowHandle>(0x0E);
    }
    void TearDown() override { resetProgramState(); }
    RecordingDisplay display;
};

TEST_F(KeyboardAssignedRemoverTest, ResultBlinksForThreeSecondsThenTheNextPromptFollows) {
    runKeyboardAssignedMessageRemover(display);

    const OverlayMessage result = keyboardAssignedResult(1, 2);
    // Thirty 100 ms steps of the blinking result, plus the next prompt, which is shown at 3000 ms
    // right after the last step.
    ASSERT_EQ(display.shown.size(), 31u);
    for (int step = 1; step <= 30; ++step) {
        const RecordingDisplay::Shown& shown = display.shown[step - 1];
        EXPECT_EQ(shown.atMs, step * 100);
        // Blank at 300, 700, ..., 2700 ms: every fourth step.
        const bool blank = step % 4 == 3;
        EXPECT_EQ(shown.message, blank ? blankOverlayMessage() : result) << shown.atMs;
    }
    EXPECT_EQ(display.shown.back().atMs, 3000);
    EXPECT_EQ(display.shown.back().message, nextKeyboardPrompt());
    EXPECT_EQ(keyboardAssignedMessageTimer, 0);
    // After the run the selection returns to -1 and the phase to SelectKb, ready for the next
    // keyboard, and the configuration window is not restored.
    EXPECT_EQ(assignKeyboardSelected, -1);
    EXPECT_EQ(assignKeyboardPhase, AssignKeyboardPhase::SelectKb);
    EXPECT_EQ(display.restores, 0);
}

TEST_F(KeyboardAssignedRemoverTest, WithoutAPanelThePairingEndsAndTheConfigurationReturns) {
    // With no overlay window the result is the last thing shown, the pairing phase ends and the
    // configuration window is restored once.
    assignKeyboardOverlayWindow = nullptr;
    runKeyboardAssignedMessageRemover(display);
    EXPECT_EQ(display.shown.back().atMs, 3000);
    EXPECT_EQ(display.shown.back().message, keyboardAssignedResult(1, 2));
    EXPECT_EQ(assignKeyboardPhase, AssignKeyboardPhase::None);
    EXPECT_EQ(assignKeyboardSelected, -1);
    EXPECT_EQ(display.restores, 1);
}

TEST_F(KeyboardAssignedRemoverTest, NoKeyboardSelectedShowsBlankInsteadOfReadingOutsideTheArrays) {
    // Only 200 ms are left, so the two 100 ms steps show the blank message instead of a result for
    // keyboard -1. The third entry, shown after the run, is not checked.
    assignKeyboardSelected = -1;
    keyboardAssignedMessageTimer = 200;
    runKeyboardAssignedMessageRemover(display);
    ASSERT_EQ(display.shown.size(), 3u);
    EXPECT_EQ(display.shown[0].message, blankOverlayMessage());
    EXPECT_EQ(display.shown[1].message, blankOverlayMessage());
}

}  // namespace
