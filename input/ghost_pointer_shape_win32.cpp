// Capturing the pointer shape each ghost draws; see ghost_pointer_shape_win32.h. Captures run on
// the capture worker's thread (or whichever thread asks for one at once); the ghost windows'
// painting reads the results on the mouse-input thread.
#include "input/ghost_pointer_shape_win32.h"

#include <atomic>
#include <mutex>

#include "engine/globals.h"
#include "engine/globals_win32.h"
#include "input/cursor_shape_memo.h"
#include "input/ghost_geometry.h"
#include "support/input_win32.h"

namespace {

// Set when the mouse's captured cursor cannot be read: Wine keeps a cursor to the process that
// loaded it, so the pointer of another program's window can be neither read nor drawn here
// (Windows shares cursors between processes). The ghost then draws the standard arrow.
std::atomic<bool> drawsStandardArrow[MAX_DEVICES] = {};

// The icon information of a cursor with its bitmaps freed again: readable, colour or not.
CursorShape readCursorShape(const void* handle) {
    CursorShape shape;
    ICONINFO info{};
    HCURSOR cursor = static_cast<HCURSOR>(const_cast<void*>(handle));
    if (cursor == nullptr || !GetIconInfo(cursor, &info)) {
        return shape;
    }
    shape.readable = true;
    shape.hasColor = info.hbmColor != nullptr;
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    if (info.hbmMask != nullptr) {
        DeleteObject(info.hbmMask);
    }
    return shape;
}

// Whether the inverted window is the fitting one for the mouse at its remembered position: a
// black-and-white pointer over a mostly white area. Reading the screen can take tens of ms under
// load, and the ghost is shown from the mouse hook at the first touch, so the capture worker
// reads it right after each mouse event (the pointer then stands where its ghost will be drawn,
// and the mouse's own ghost is hidden) and showing the ghost only looks the answer up.
std::atomic<bool> overWhite[MAX_DEVICES] = {};
// The shape of the pointer each mouse's ghost draws; the capture worker's alone.
CursorShapeMemo drawnShapes[MAX_DEVICES];

}  // namespace

HCURSOR standardArrow() {
    return LoadCursor(nullptr, IDC_ARROW);
}

HCURSOR cursorToDraw(int mouse) {
    if (drawsStandardArrow[mouse].load()) {
        return standardArrow();
    }
    std::lock_guard<std::mutex> lock(ghostCursorsMutex);
    return ghostCursors[mouse].hCursor;
}

BoxI ghostRectOf(int mouse, int screen) {
    return ghostGeometry(screenLastMouse[mouse][screen].load(), hotspotX[mouse].load(),
                         hotspotY[mouse].load(), iconWidth[mouse].load(), iconHeight[mouse].load(),
                         scaleMouseCursor.load());
}

bool ghostOverWhite(int mouse) {
    return overWhite[mouse].load();
}

void readBackgroundUnderGhost(int mouse) {
    const int screen = onScreen[mouse].load();
    if (screen < 0) {
        return;
    }
    const CursorShape shape =
        rememberedCursorShape(drawnShapes[mouse], cursorToDraw(mouse), readCursorShape);
    const BoxI rect = ghostRectOf(mouse, screen);
    overWhite[mouse] =
        shape.readable && !shape.hasColor &&
        isMostlyWhite(rect.x, rect.y, iconWidth[mouse].load(), iconHeight[mouse].load());
}

void captureMouseCursor(int mouse) {
    Sleep(1);
    CURSORINFO info{};
    info.cbSize = sizeof(CURSORINFO);
    if (!GetCursorInfo(&info)) {
        return;
    }
    isGhostCursorVisible[mouse] = (info.flags & CURSOR_SHOWING) != 0;
    {
        std::lock_guard<std::mutex> lock(ghostCursorsMutex);
        if (info.hCursor == ghostCursors[mouse].hCursor) {
            return;
        }
        ghostCursors[mouse] = info;
    }
    ICONINFO icon{};
    const bool readable = GetIconInfo(info.hCursor, &icon) != FALSE;
    drawsStandardArrow[mouse] = !readable && info.hCursor != nullptr;
    if (!readable && (info.hCursor == nullptr || !GetIconInfo(standardArrow(), &icon))) {
        return;
    }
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
    if (icon.hbmColor != nullptr) {
        DeleteObject(icon.hbmColor);
    }
    if (icon.hbmMask != nullptr) {
        DeleteObject(icon.hbmMask);
    }
}
