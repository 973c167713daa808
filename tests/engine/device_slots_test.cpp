/*
 * Checks that isValidIndex accepts exactly 0 through MAX_DEVICES - 1, testing both edges and the
 * first value beyond each.
 */
#include "engine/device_slots.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceSlots, ValidIndicesAreThoseOfTheArrays) {
    struct Row {
        int32_t index;
        bool valid;
    };
    const Row rows[] = {
        {.index = -1, .valid = false},
        {.index = 0, .valid = true},
        {.index = MAX_DEVICES - 1, .valid = true},
        {.index = MAX_DEVICES, .valid = false},
    };
    for (const Row& row : rows) {
        // The streamed index names the failing row, since every row shares this one expectation
        // line.
        EXPECT_EQ(isValidIndex(row.index), row.valid) << "index " << row.index;
    }
}

}  // namespace
