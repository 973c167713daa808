/*
 * Checks the bounds helpers for the per-device arrays. isValidIndex accepts only 0 to MAX_DEVICES
 * - 1. boundedCount clamps a count between a floor and MAX_DEVICES, and it has both a signed form
 * and a size_t form.
 */
#include "state/device_slots.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceSlots, ValidIndicesAreThoseOfTheArrays) {
    struct Row {
        int32_t index;
        bool valid;
    };
    // The rows sit on each side of both ends of the range, so an off-by-one at either end fails a
    // row.
    const Row rows[] = {
        {.index = -1, .valid = false},
        {.index = 0, .valid = true},
        {.index = MAX_DEVICES - 1, .valid = true},
        {.index = MAX_DEVICES, .valid = false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(isValidIndex(row.index), row.valid) << "index " << row.index;
    }
}

// A count of registered devices or screens, as the loops over the arrays use it: never below
// the floor asked for, never past the arrays.
TEST(DeviceSlots, CountsAreBoundedToTheArrays) {
    struct Row {
        int32_t count;
        int32_t atLeast;
        int32_t bounded;
    };
    // Worked cases: a count of 0 with atLeast 1 gives 1, the floor. MAX_DEVICES + 1 gives
    // MAX_DEVICES, the cap. A count of -3 with floor 0 gives 0.
    const Row rows[] = {
        {.count = -3, .atLeast = 0, .bounded = 0},
        {.count = 0, .atLeast = 0, .bounded = 0},
        {.count = 0, .atLeast = 1, .bounded = 1},
        {.count = 5, .atLeast = 1, .bounded = 5},
        {.count = MAX_DEVICES, .atLeast = 0, .bounded = MAX_DEVICES},
        {.count = MAX_DEVICES + 1, .atLeast = 1, .bounded = MAX_DEVICES},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(boundedCount(row.count, row.atLeast), row.bounded)
            << "count " << row.count << ", at least " << row.atLeast;
    }
    // The size_t form takes no floor. A value 7 past MAX_DEVICES must still come back as
    // MAX_DEVICES after the narrowing to int32_t.
    EXPECT_EQ(boundedCount(size_t{3}), 3);
    EXPECT_EQ(boundedCount(static_cast<size_t>(MAX_DEVICES) + 7), MAX_DEVICES);
}

}  // namespace
