// Which mouse a ghost window draws, as its user data says.
#include "input/ghost_pointer/ghost_window_identity.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// One round trip: the mouse and inversion that ghostWindowUserData encodes, and the user data it
// must give for them.
struct IdentityCase {
    const char* name;
    int32_t mouse;
    bool inverted;
    intptr_t userData;
};

TEST(GhostWindowIdentity, EachWindowOfEachMouseReadsBackAsItself) {
    // A normal window carries the mouse index itself, and an inverted one carries minus one
    // hundred minus the index, so mouse 63 inverted gives -163.
    const IdentityCase cases[] = {
        {.name = "mouse 0 normal", .mouse = 0, .inverted = false, .userData = 0},
        {.name = "mouse 0 inverted", .mouse = 0, .inverted = true, .userData = -100},
        {.name = "mouse 7 normal", .mouse = 7, .inverted = false, .userData = 7},
        {.name = "mouse 63 inverted", .mouse = 63, .inverted = true, .userData = -163},
    };
    for (const IdentityCase& c : cases) {
        EXPECT_EQ(ghostWindowUserData(c.mouse, c.inverted), c.userData) << c.name;
        const GhostWindowIdentity identity = ghostWindowIdentity(c.userData);
        EXPECT_EQ(identity.mouse, c.mouse) << c.name;
        EXPECT_EQ(identity.inverted, c.inverted) << c.name;
    }
}

TEST(GhostWindowIdentity, UserDataBetweenTheTwoRangesNamesNoMouse) {
    // Values from -1 to -99 lie between the two ranges, so ghostWindowIdentity must report a
    // negative mouse for them.
    for (intptr_t userData : {intptr_t{-1}, intptr_t{-50}, intptr_t{-99}}) {
        EXPECT_LT(ghostWindowIdentity(userData).mouse, 0) << userData;
    }
}

}  // namespace
