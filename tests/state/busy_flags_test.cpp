/*
 * Tests isBusyFlagHeld, which counts a set flag as held only up to four seconds after its stamp,
 * and BusyFlagHold, which takes a free flag and stamps it for its scope.
 */
#include "state/busy_flags.h"

#include <gtest/gtest.h>

namespace {

// With stamp 100 the flag is held at 104 and stale at 105.
TEST(BusyFlags, BusyFlagIsStaleAfterFourWholeSeconds) {
    EXPECT_FALSE(isBusyFlagHeld(false, 100, 100));
    EXPECT_TRUE(isBusyFlagHeld(true, 100, 100));
    EXPECT_TRUE(isBusyFlagHeld(true, 100, 104));
    EXPECT_FALSE(isBusyFlagHeld(true, 100, 105));
}

TEST(BusyFlags, AHoldTakesAFreeFlagForItsScopeOnly) {
    std::atomic<bool> flag{false};
    std::atomic<int64_t> stamp{0};
    {
        const BusyFlagHold hold(flag, stamp, 100);
        EXPECT_TRUE(hold.taken());
        EXPECT_TRUE(flag.load());
        EXPECT_EQ(stamp.load(), 100);
    }
    EXPECT_FALSE(flag.load());
}

// A hold that could not take the flag leaves both the flag and its stamp unchanged.
TEST(BusyFlags, AHoldOfATakenFlagLeavesItAndItsStampToTheHolder) {
    std::atomic<bool> flag{true};
    std::atomic<int64_t> stamp{50};
    {
        const BusyFlagHold hold(flag, stamp, 100);
        EXPECT_FALSE(hold.taken());
    }
    EXPECT_TRUE(flag.load());
    EXPECT_EQ(stamp.load(), 50);
}

}  // namespace
