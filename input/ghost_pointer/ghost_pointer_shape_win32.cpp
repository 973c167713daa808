// Capturing the pointer shape each ghost draws; see ghost_pointer_shape_win32.h. Captures run on
// the capture worker's thread, and once on the mouse-input thread when a mouse registers; the
// ghost windows' painting reads the results on the mouse-input thread.
#include "input/ghost_pointer/ghost_pointer_shape_win32.h"

#include <mutex>

#include "input/ghost_pointer/cursor_shape_memo.h"
#include "input/ghost_pointer/ghost_geometry.h"
#include "input/ghost_pointer/ghost_state.h"
#include "state/globals.h"
#include "support/handles.h"
#include "support/input_win32.h"

namespace {

// The pointer last captured for each mouse's ghost, and the shape it draws, both under
// ghostCursorsMutex. A memo answers only for the pointer handle it was read from, so one left at
// another index is never wrong.
CURSORINFO ghostCursors[MAX_DEVICES] = {};
CursorShapeMemo drawnShapes[MAX_DEVICES];
std::mutex ghostCursorsMutex;

// The icon information of a cursor: readable, colour or not.
CursorShape readCursorShape(const void* handle) {
    CursorShape shape;
    ICONINFO info{};
    HCURSOR cursor = static_cast<HCURSOR>(const_cast<void*>(handle));
    if (cursor == nullptr || !GetIconInfo(cursor, &info)) {
        return shape;
    }
    const IconBitmaps owned(info.hbmColor, info.hbmMask);
    shape.readable = true;
    shape.hasColor = info.hbmColor != nullptr;
    return shape;
}

// The hot spot and size of the pointer the mouse's ghost draws. Wine keeps a pointer to the
// process that loaded it, so the pointer of another program's window can be neither read nor
// drawn here (Windows shares pointers between processes): the ghost then draws the standard
// arrow, with the arrow's hot spot and size.
void readHotspotAndSize(int mouse, HCURSOR cursor) {
    ICONINFO icon{};
    const bool readable = cursor != nullptr && GetIconInfo(cursor, &icon) != FALSE;
    drawsStandardArrow[mouse] = !readable && cursor != nullptr;
    if (!readable && (cursor == nullptr || !GetIconInfo(standardArrow(), &icon))) {
        hotspotX[mouse] = 0;
        hotspotY[mouse] = 0;
        return;
    }
    const IconBitmaps owned(icon.hbmColor, icon.hbmMask);
    hotspotX[mouse] = static_cast<int32_t>(icon.xHotspot);
    hotspotY[mouse] = static_cast<int32_t>(icon.yHotspot);
    BITMAP bitmap{};
    if (icon.hbmColor != nullptr && GetObjectA(icon.hbmColor, sizeof bitmap, &bitmap) != 0) {
        iconWidth[mouse] = bitmap.bmWidth;
        iconHeight[mouse] = bitmap.bmHeight;
    } else if (icon.hbmMask != nullptr && GetObjectA(icon.hbmMask, sizeof bitmap, &bitmap) != 0) {
        // A black-and-white pointer's mask holds the AND and the XOR image one above the other.
        iconWidth[mouse] = bitmap.bmWidth;
        iconHeight[mouse] = bitmap.bmHeight / 2;
    }
}

}  // namespace

HCURSOR standardArrow() {
    return LoadCursor(nullptr, IDC_ARROW);
}

HCURSOR capturedCursor(int mouse) {
    std::lock_guard<std::mutex> lock(ghostCursorsMutex);
    return ghostCursors[mouse].hCursor;
}

void setCapturedCursor(int mouse, HCURSOR cursor) {
    std::lock_guard<std::mutex> lock(ghostCursorsMutex);
    ghostCursors[mouse] = CURSORINFO{};
    ghostCursors[mouse].hCursor = cursor;
}

HCURSOR cursorToDraw(int mouse) {
    if (drawsStandardArrow[mouse].load()) {
        return standardArrow();
    }
    return capturedCursor(mouse);
}

BoxI ghostRectOf(int mouse, int screen) {
    return ghostGeometry(screenLastMouse[mouse][screen].load(), hotspotX[mouse].load(),
                         hotspotY[mouse].load(), iconWidth[mouse].load(), iconHeight[mouse].load(),
                         scaleMouseCursor.load());
}

void readBackgroundUnderGhost(int mouse) {
    const int screen = onScreen[mouse].load();
    if (screen < 0) {
        return;
    }
    CursorShapeMemo memo;
    {
        std::lock_guard<std::mutex> lock(ghostCursorsMutex);
        memo = drawnShapes[mouse];
    }
    const CursorShape shape = rememberedCursorShape(memo, cursorToDraw(mouse), readCursorShape);
    {
        std::lock_guard<std::mutex> lock(ghostCursorsMutex);
        drawnShapes[mouse] = memo;
    }
    const BoxI rect = ghostRectOf(mouse, screen);
    ghostOverWhite[mouse] =
        shape.readable && !shape.hasColor &&
        isMostlyWhite(rect.x, rect.y, iconWidth[mouse].load(), iconHeight[mouse].load());
}

void captureMouseCursor(int mouse, CursorCapture capture) {
    CURSORINFO info{};
    info.cbSize = sizeof(CURSORINFO);
    if (!GetCursorInfo(&info)) {
        return;
    }
    isGhostCursorVisible[mouse] = (info.flags & CURSOR_SHOWING) != 0;
    {
        std::lock_guard<std::mutex> lock(ghostCursorsMutex);
        if (capture == CursorCapture::IfChanged && info.hCursor == ghostCursors[mouse].hCursor) {
            return;
        }
        ghostCursors[mouse] = info;
    }
    readHotspotAndSize(mouse, info.hCursor);
}

void moveCapturedCursor(int from, int to) {
    std::lock_guard<std::mutex> lock(ghostCursorsMutex);
    ghostCursors[to] = ghostCursors[from];
    drawnShapes[to] = drawnShapes[from];
}
