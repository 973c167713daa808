/*
 * Checks the per-mouse ghost pointer arrays. Every slot up to MAX_DEVICES must start visible,
 * without a window, with a 32 by 32 icon and a hotspot X of 0. initialiseGhostArrays must bring
 * back exactly those fields and leave the fields describing captured pointers alone.
 */
#include "input/ghost_pointer/ghost_state.h"

#include <gtest/gtest.h>

namespace {

void expectStartValues() {
    for (int i = 0; i < MAX_DEVICES; ++i) {
        EXPECT_TRUE(isGhostCursorVisible[i]) << i;
        EXPECT_EQ(ghostCursorWnds[i], nullptr) << i;
        EXPECT_EQ(iconWidth[i], 32) << i;
        EXPECT_EQ(iconHeight[i], 32) << i;
        EXPECT_EQ(hotspotX[i], 0) << i;
    }
}

TEST(GhostState, EveryMouseStartsWithTheStartValues) {
    expectStartValues();
}

TEST(GhostState, RestoreDefaultsResetsTheGhostsAndKeepsWhatDescribesTheCapturedPointers) {
    // Any non-null handle will do, so that the reset to nullptr can be seen.
    const auto window = reinterpret_cast<WindowHandle>(0x40);
    for (int i = 0; i < MAX_DEVICES; ++i) {
        isGhostCursorVisible[i] = false;
        ghostCursorWnds[i] = window;
        iconWidth[i] = 64;
        iconHeight[i] = 48;
        hotspotX[i] = 7;
        drawsStandardArrow[i] = true;
        ghostOverWhite[i] = true;
        ghostWish[i] = GhostWish::Hide;
    }
    initialiseGhostArrays();
    initialiseGhostArrays();  // twice is the same as once
    expectStartValues();
    // The three fields that describe the captured pointers must keep what was set above. They are
    // then put back so that tests running later in this process start from false, false and None.
    for (int i = 0; i < MAX_DEVICES; ++i) {
        EXPECT_TRUE(drawsStandardArrow[i]) << i;
        EXPECT_TRUE(ghostOverWhite[i]) << i;
        EXPECT_EQ(ghostWish[i], GhostWish::Hide) << i;
        drawsStandardArrow[i] = false;
        ghostOverWhite[i] = false;
        ghostWish[i] = GhostWish::None;
    }
}

}  // namespace
