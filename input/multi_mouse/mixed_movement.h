// Where a mouse's pointer goes when the program positions pointers itself (two mice moving at
// once), and the arithmetic of absolute raw input and replayed clicks. Plain functions;
// mouse-input thread.
#pragma once

#include <cstdint>
#include <optional>

#include "state/screen_info.h"
#include "support/geometry.h"

// The pixel that absolute raw input (0..65535 over the primary screen) stands for. The
// coordinate is divided by the integer factor 65535 div size; a screen wider than 65535 pixels
// (factor 0) is scaled exactly instead. Nothing when the system reports no size.
std::optional<int32_t> absoluteRawToPixel(int32_t absolute, int32_t screenSize);

struct MixedMoveInput {
    int32_t mouse = -1;
    bool isCurrentMouse = false;
    int32_t onScreen = -1;  // the mouse's screen, a valid index
    PointI remembered;      // its remembered position there
    PointI delta;           // raw counts (or pixels for absolute input)
    float benchmark = 1.0f;
    int32_t targetScreen = -1;  // the screen holding the unclamped target, -1 for none
    bool atMostOneScreen = false;
    bool confine = false;
    bool clippedByOtherProgram = false;
};

struct MixedMoveOutcome {
    PointI target;          // the new remembered position
    int32_t onScreen = -1;  // the mouse's screen afterwards
};

// The unclamped target: remembered position plus delta / benchmark, truncated toward zero.
PointI mixedMoveTarget(PointI remembered, PointI delta, float benchmark);

// The mouse's new position and screen. A current mouse whose target leaves every screen is
// held on its screen, so its remembered position cannot run away.
MixedMoveOutcome moveInMixedMovement(const MixedMoveInput& in, const ScreenInfo* screens,
                                     int32_t screenCount);

// Absolute injection coordinates (0..65535 over the virtual desktop) that the system maps back
// to this very pixel, for any desktop size.
PointI normaliseToVirtualDesktop(PointI point, RectI desktop);
