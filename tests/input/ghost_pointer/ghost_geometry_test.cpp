/*
 * Checks where a scaled ghost pointer's box lands around its hotspot, and when an idle mouse's
 * ghost is hidden. Both functions are pure and are driven by case tables.
 */
#include "input/ghost_pointer/ghost_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GhostGeometry, ScaledPointerAroundItsHotSpot) {
    struct Case {
        float scale;
        PointI at;
        int32_t hotX, hotY;
        BoxI expected;
    };
    // The 32 by 32 pointer grows to 48 at 1.5 and 64 at 2, and the hotspot is scaled too: at 1.5,
    // 3 becomes 4.5, so 400 - 4.5 = 395.5 truncates to 395. At scale 2 the boxes sit one pixel
    // right and down of that offset: 501, 401 with no hotspot and 469, 385 for 16, 8.
    const std::vector<Case> cases = {
        {1.0f, {500, 400}, 0, 0, {500, 400, 32, 32}},
        {1.0f, {500, 400}, 16, 16, {484, 384, 32, 32}},
        {1.5f, {500, 400}, 0, 0, {500, 400, 48, 48}},
        {1.5f, {500, 400}, 5, 3, {492, 395, 48, 48}},  // 500 - 7.5 = 492.5 -> 492
        {2.0f, {500, 400}, 0, 0, {501, 401, 64, 64}},
        {2.0f, {500, 400}, 16, 8, {469, 385, 64, 64}},
        {1.5f, {-1000, 10}, 1, 1, {-1001, 8, 48, 48}},  // -1001.5 truncates toward zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ghostGeometry(c.at, c.hotX, c.hotY, 32, 32, c.scale), c.expected)
            << c.scale << " hot " << c.hotX << "," << c.hotY;
    }
}

TEST(GhostGeometry, HideInactiveAt300000And300001Ms) {
    struct Case {
        int32_t mouse, current;
        int64_t idleMs;
        bool showing, hide;
    };
    // Hiding needs idle strictly above 300000 ms, the ghost showing and a mouse other than the
    // current one. The last row (mouse 2, current 1) shows that the current mouse is compared, not
    // mouse 0.
    const std::vector<Case> cases = {
        {1, 0, 300000, true, false},  {1, 0, 300001, true, true},
        {0, 0, 900000, true, false},  // the current mouse is never hidden by this rule
        {1, 0, 300001, false, false}, {2, 1, 1000000, true, true},
    };
    // now is large enough that now minus each idle time stays positive.
    const int64_t now = 10'000'000;
    for (const auto& c : cases) {
        EXPECT_EQ(shouldHideInactiveGhost(c.mouse, c.current, now, now - c.idleMs, c.showing),
                  c.hide)
            << c.mouse << " idle " << c.idleMs;
    }
}

}  // namespace
