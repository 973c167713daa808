// Remembering a pointer's shape per pointer handle.
#include "input/ghost_pointer/cursor_shape_memo.h"

CursorShape rememberedCursorShape(CursorShapeMemo& memo, const void* cursor,
                                  CursorShapeReader read) {
    // Reads only on the first call or when the handle changes: reading A, then A, then B calls
    // read twice; a null handle is remembered too.
    if (!memo.known || memo.cursor != cursor) {
        memo.shape = read(cursor);
        memo.cursor = cursor;
        memo.known = true;
    }
    return memo.shape;
}
