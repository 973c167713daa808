/*
 * Checks that rememberedCursorShape calls its reader only when the cursor pointer differs from the
 * one it last read, and otherwise returns the remembered shape. The fake reader logs every pointer
 * it is asked for, so the log's length counts the reads.
 */
#include "input/ghost_pointer/cursor_shape_memo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What the fake reader was asked, and the shapes it hands out per pointer.
std::vector<const void*> reads;
// Only the addresses of ARROW and BEAM are used, as two distinct cursor pointers; their values
// play no part.
const char ARROW = 1;
const char BEAM = 2;

CursorShape readFake(const void* cursor) {
    reads.push_back(cursor);
    if (cursor == &ARROW) {
        return CursorShape{.readable = true, .hasColor = true};
    }
    if (cursor == &BEAM) {
        return CursorShape{.readable = true, .hasColor = false};
    }
    // Any other pointer, null included, gets a default shape, which the steps expect to be
    // unreadable and without colour.
    return CursorShape{};
}

TEST(CursorShapeMemo, ReadsOncePerPointerAndAgainWhenThePointerChanges) {
    // reads is shared by both tests, so each one clears it first.
    reads.clear();
    CursorShapeMemo memo;
    struct Step {
        const void* cursor;
        bool readable, hasColor;
        size_t readsSoFar;
    };
    // Reads go 1, 1, 2, 2, 3, 4, 4. Going back to ARROW after BEAM reads again, so only the last
    // pointer is remembered. Null after ARROW is a change, and a second null is remembered.
    const std::vector<Step> steps = {
        {.cursor = &ARROW, .readable = true, .hasColor = true, .readsSoFar = 1},
        {.cursor = &ARROW, .readable = true, .hasColor = true, .readsSoFar = 1},
        {.cursor = &BEAM, .readable = true, .hasColor = false, .readsSoFar = 2},
        {.cursor = &BEAM, .readable = true, .hasColor = false, .readsSoFar = 2},
        {.cursor = &ARROW, .readable = true, .hasColor = true, .readsSoFar = 3},
        {.cursor = nullptr, .readable = false, .hasColor = false, .readsSoFar = 4},
        {.cursor = nullptr, .readable = false, .hasColor = false, .readsSoFar = 4},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const CursorShape shape = rememberedCursorShape(memo, steps[i].cursor, readFake);
        EXPECT_EQ(shape.readable, steps[i].readable) << "step " << i;
        EXPECT_EQ(shape.hasColor, steps[i].hasColor) << "step " << i;
        EXPECT_EQ(reads.size(), steps[i].readsSoFar) << "step " << i;
    }
}

// A fresh memo reads even a null pointer, so its empty state is not mistaken for a remembered
// null.
TEST(CursorShapeMemo, AFirstNullPointerIsReadToo) {
    reads.clear();
    CursorShapeMemo memo;
    EXPECT_FALSE(rememberedCursorShape(memo, nullptr, readFake).readable);
    EXPECT_EQ(reads.size(), 1u);
}

}  // namespace
