// Where a ghost pointer is drawn and when it is hidden. Plain functions; any thread.
#include "input/ghost_pointer/ghost_geometry.h"

namespace {

// The gap must exceed this many milliseconds, so a mouse idle exactly 300000 ms keeps its ghost.
constexpr int64_t INACTIVE_GHOST_MS = 300000;

}  // namespace

BoxI ghostGeometry(PointI remembered, int32_t hotspotX, int32_t hotspotY, int32_t iconWidth,
                   int32_t iconHeight, float scale) {
    // Position (100,100), hot spot (5,3), scale 2.0 gives x = 100 - 10 + 1 = 91 and y = 100 - 6 +
    // 1 = 95; the casts truncate toward zero.
    const float extra = scale >= 2.0f ? 1.0f : 0.0f;
    BoxI r;
    r.x = static_cast<int32_t>(static_cast<float>(remembered.x) -
                               static_cast<float>(hotspotX) * scale + extra);
    r.y = static_cast<int32_t>(static_cast<float>(remembered.y) -
                               static_cast<float>(hotspotY) * scale + extra);
    // The size gets no extra pixel: a 32x32 icon at scale 1.5 becomes 48x48.
    r.width = static_cast<int32_t>(static_cast<float>(iconWidth) * scale);
    r.height = static_cast<int32_t>(static_cast<float>(iconHeight) * scale);
    return r;
}

bool shouldHideInactiveGhost(int32_t mouse, int32_t currentMouse, int64_t nowMs,
                             int64_t lastMovedMs, bool cursorShowing) {
    return mouse != currentMouse && cursorShowing && nowMs - lastMovedMs > INACTIVE_GHOST_MS;
}
