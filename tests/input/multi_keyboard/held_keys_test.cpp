// Keys seen going down are forgotten when the user comes back to the session, whose releases the
// program never saw.
#include "input/multi_keyboard/held_keys.h"

#include <gtest/gtest.h>

#include "state/globals.h"

namespace {

TEST(HeldKeys, ComingBackToTheSessionForgetsEveryHeldKey) {
    int first = 0;
    int second = 0;
    noteKeyDown(&first, 'A');
    noteKeyDown(&second, 0x10);  // Shift
    kbIsAnyKeyDown[0] = true;
    kbIsAnyKeyDown[1] = true;
    const auto systemStillHolds = [](uint16_t) { return true; };
    ASSERT_TRUE(keyboardHoldsAKey(&first, systemStillHolds));

    forgetAllHeldKeys();

    EXPECT_FALSE(keyboardHoldsAKey(&first, systemStillHolds));
    EXPECT_FALSE(keyboardHoldsAKey(&second, systemStillHolds));
    EXPECT_FALSE(kbIsAnyKeyDown[0]);
    EXPECT_FALSE(kbIsAnyKeyDown[1]);
}

}  // namespace
