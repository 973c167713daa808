/*
 * Checks that a set busy flag counts as held for up to four whole seconds after it was set, and no
 * longer.
 */
#include "engine/busy_flags.h"

#include <gtest/gtest.h>

namespace {

TEST(BusyFlags, BusyFlagIsStaleAfterFourWholeSeconds) {
    EXPECT_FALSE(isBusyFlagHeld(false, 100, 100));
    EXPECT_TRUE(isBusyFlagHeld(true, 100, 100));
    EXPECT_TRUE(isBusyFlagHeld(true, 100, 104));
    // 105 - 100 = 5 seconds, one past the limit, so the flag is stale even though it is still set.
    EXPECT_FALSE(isBusyFlagHeld(true, 100, 105));
}

}  // namespace
