// The shape of the pointer a ghost draws, remembered per pointer. Reading a pointer's shape
// copies its bitmaps, which costs about as much as the hook's whole work per event; a pointer's
// image never changes under the same handle, so it is read again only when the pointer changes.
// Plain logic; the capture worker's thread.
#pragma once

struct CursorShape {
    bool readable = false;  // its icon information could be read
    bool hasColor = false;  // it has a colour bitmap (else black and white)
};

// The pointer whose shape was read last, and that shape.
struct CursorShapeMemo {
    bool known = false;
    const void* cursor = nullptr;
    CursorShape shape;
};

using CursorShapeReader = CursorShape (*)(const void* cursor);

// The shape of the pointer: read through `read` the first time and whenever the pointer differs
// from the one read last; otherwise the remembered shape.
CursorShape rememberedCursorShape(CursorShapeMemo& memo, const void* cursor,
                                  CursorShapeReader read);
