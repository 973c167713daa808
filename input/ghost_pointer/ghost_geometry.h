// Where a ghost pointer is drawn and when an inactive mouse's ghost pointer is hidden. Plain
// functions; mouse-input thread and the threads that show or hide ghost pointers.
#pragma once

#include <cstdint>

#include "support/geometry.h"

// The pointer image scaled by the accessibility pointer scale, its hot spot on the remembered
// position; from scale 2.0 on one more pixel on both axes.
BoxI ghostGeometry(PointI remembered, int32_t hotspotX, int32_t hotspotY, int32_t iconWidth,
                   int32_t iconHeight, float scale);

// A mouse other than the current one, not moved for more than 300000 ms, whose pointer was
// showing when captured, has its ghost pointer hidden.
bool shouldHideInactiveGhost(int32_t mouse, int32_t currentMouse, int64_t nowMs,
                             int64_t lastMovedMs, bool cursorShowing);
