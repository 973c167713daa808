// Painting a ghost-pointer window; see ghost_painting_win32.h. Mouse-input thread (the ghost
// windows' own).
#include "input/ghost_pointer/ghost_painting_win32.h"

#include "input/ghost_pointer/ghost_pointer_shape_win32.h"
#include "input/ghost_pointer/ghost_state.h"
#include "state/globals.h"
#include "support/handles.h"
#include "support/restracker_win32.h"

namespace {

// The colour key of the inverted window: with ULW_COLORKEY its white pixels become transparent.
constexpr COLORREF WHITE = 0xFFFFFF;

// A memory DC, its bitmap, and the object the bitmap displaced, which endMemoryPaint selects back
// before deleting the bitmap.
struct PaintTarget {
    HDC memory = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
};

PaintTarget beginMemoryPaint(HDC paint, int width, int height) {
    PaintTarget target;
    target.memory = CreateTrackedCompatibleDC(paint, "hdc1");
    target.bitmap = CreateCompatibleBitmap(paint, width, height);
    target.previous = SelectObject(target.memory, target.bitmap);
    return target;
}

void endMemoryPaint(PaintTarget& target) {
    SelectObject(target.memory, target.previous);
    DeleteObject(target.bitmap);
    SafeDeleteDC(target.memory);
}

// The XOR image of a black-and-white pointer drawn black on white, brought to the scaled size.
void drawInvertedImage(HDC paint, HDC destination, int mouse, const BoxI& rect) {
    ICONINFO info{};
    if (!GetIconInfo(cursorToDraw(mouse), &info)) {
        return;
    }
    const IconBitmaps owned(info.hbmColor, info.hbmMask);
    const int width = iconWidth[mouse].load();
    const int height = iconHeight[mouse].load();
    HDC maskDc = CreateTrackedCompatibleDC(paint, "hdc2");
    HGDIOBJ maskPrevious = SelectObject(maskDc, info.hbmMask);
    HDC xorDc = CreateTrackedCompatibleDC(paint, "hdc3");
    HBITMAP xorBitmap = CreateCompatibleBitmap(paint, width, height);
    HGDIOBJ xorPrevious = SelectObject(xorDc, xorBitmap);
    SetBkColor(xorDc, RGB(0, 0, 0));
    SetTextColor(xorDc, RGB(255, 255, 255));
    // The XOR image starts at row `height` of the stacked mask; with background black and text
    // white, its set bits turn black and its clear bits white in the colour copy.
    BitBlt(xorDc, 0, 0, width, height, maskDc, 0, height, SRCCOPY);
    // Scales from icon size to the ghost's box, e.g. 32x32 to 48x48 at scale 1.5, XORing it into
    // the destination.
    StretchBlt(destination, 0, 0, rect.width, rect.height, xorDc, 0, 0, width, height, SRCINVERT);
    SelectObject(xorDc, xorPrevious);
    DeleteObject(xorBitmap);
    SafeDeleteDC(xorDc);
    SelectObject(maskDc, maskPrevious);
    SafeDeleteDC(maskDc);
}

}  // namespace

void paintGhost(HWND window, int mouse, bool inverted) {
    PAINTSTRUCT ps{};
    HDC paint = BeginPaint(window, &ps);
    const int screen = onScreen[mouse].load();
    // A mouse without a screen is still drawn, measured on screen 0, but the layered window is not
    // updated below.
    const BoxI rect = ghostRectOf(mouse, screen >= 0 ? screen : 0);
    PaintTarget target = beginMemoryPaint(paint, rect.width, rect.height);
    if (inverted) {
        drawInvertedImage(paint, target.memory, mouse, rect);
    } else {
        // Wine cannot draw a cursor of another process, which Windows can; the standard arrow
        // stands in there.
        if (!DrawIconEx(target.memory, 0, 0, cursorToDraw(mouse), rect.width, rect.height, 0,
                        nullptr, DI_NORMAL)) {
            DrawIconEx(target.memory, 0, 0, standardArrow(), rect.width, rect.height, 0, nullptr,
                       DI_NORMAL);
        }
    }
    // Moves and sizes the window to the box and takes its pixels from the memory DC: colour-keyed
    // for the inverted window, per-pixel alpha at full opacity for the normal one.
    if (screen >= 0) {
        POINT position{rect.x, rect.y};
        SIZE size{rect.width, rect.height};
        POINT source{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UpdateLayeredWindow(window, paint, &position, &size, target.memory, &source, WHITE, &blend,
                            inverted ? ULW_COLORKEY : ULW_ALPHA);
    }
    // Freed after the layered update has used the memory DC, and before EndPaint ends the paint DC
    // it was made compatible with.
    endMemoryPaint(target);
    EndPaint(window, &ps);
}
