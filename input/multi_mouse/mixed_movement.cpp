// Pointer placement during mixed movement. Mouse-input thread.
#include "input/multi_mouse/mixed_movement.h"

#include <algorithm>

#include "input/touch/touch_rules.h"
#include "support/input_predicates.h"

namespace {

constexpr int64_t ABSOLUTE_RANGE = 65535;

bool insideAnyInnerRect(const ScreenInfo* screens, int32_t count, PointI point) {
    for (int32_t s = 0; s < count; ++s) {
        if (isInsideInnerRect(screens[s], point)) {
            return true;
        }
    }
    return false;
}

bool validScreen(int32_t screen, int32_t count) {
    return screen >= 0 && screen < count;
}

// One axis: the smallest value v in 0..65535 with floor(v * size / 65536) = offset.
int32_t normaliseAxis(int32_t offset, int32_t size) {
    if (size <= 0) {
        return 0;
    }
    // Ceiling division gives the smallest v with v * size >= offset * 65536: offset 1, size 1920
    // gives 35, since 34 maps to pixel 0; negative offsets count as 0 and results cap at 65535.
    const int64_t value = (static_cast<int64_t>(std::max(offset, 0)) * 65536 + size - 1) / size;
    return static_cast<int32_t>(std::min<int64_t>(value, ABSOLUTE_RANGE));
}

}  // namespace

std::optional<int32_t> absoluteRawToPixel(int32_t absolute, int32_t screenSize) {
    if (screenSize <= 0) {
        return std::nullopt;
    }
    const int32_t factor = absoluteInjectionFactor(screenSize);
    if (factor > 0) {
        return absolute / factor;
    }
    // The 64-bit product keeps absolute * screenSize from overflowing for wide screens.
    return static_cast<int32_t>(static_cast<int64_t>(absolute) * screenSize / ABSOLUTE_RANGE);
}

PointI mixedMoveTarget(PointI remembered, PointI delta, float benchmark) {
    // Dividing in float and casting truncates toward zero: delta.x 7 with benchmark 2 moves 3
    // pixels, and -7 moves -3.
    return PointI{remembered.x + static_cast<int32_t>(static_cast<float>(delta.x) / benchmark),
                  remembered.y + static_cast<int32_t>(static_cast<float>(delta.y) / benchmark)};
}

MixedMoveOutcome moveInMixedMovement(const MixedMoveInput& in, const ScreenInfo* screens,
                                     int32_t screenCount) {
    MixedMoveOutcome out;
    out.target = mixedMoveTarget(in.remembered, in.delta, in.benchmark);
    out.onScreen = in.onScreen;
    const int32_t s = in.targetScreen;
    // The target is still on the mouse's own screen, so position and screen stand as computed.
    if (s == in.onScreen) {
        return out;
    }
    const ScreenInfo& home = screens[in.onScreen];
    // A valid unconfined target screen is taken over; a target on no screen is clamped into home;
    // a valid target under confinement keeps the home screen unclamped.
    if (in.isCurrentMouse && (!in.confine || in.atMostOneScreen)) {
        if (validScreen(s, screenCount) && !in.confine) {
            out.onScreen = s;
        } else if (!validScreen(s, screenCount)) {
            out.target = clampIntoScreen(home, out.target);
        }
        return out;
    }
    // While another program clips the pointer, the target is kept as is and the mouse follows the
    // target screen.
    if (in.clippedByOtherProgram) {
        out.onScreen = s;
        return out;
    }
    // Inside home's inner rect, or any screen's when not confined or at most one screen, the
    // target stays; the screen moves only when valid and unconfined.
    if (isInsideInnerRect(home, out.target) ||
        ((in.atMostOneScreen || !in.confine) &&
         insideAnyInnerRect(screens, screenCount, out.target))) {
        if (validScreen(s, screenCount) && !in.confine) {
            out.onScreen = s;
        }
        return out;
    }
    // Every other case pulls the target back into the home screen.
    out.target = clampIntoScreen(home, out.target);
    return out;
}

PointI normaliseToVirtualDesktop(PointI point, RectI desktop) {
    return PointI{normaliseAxis(point.x - desktop.left, desktop.right - desktop.left),
                  normaliseAxis(point.y - desktop.top, desktop.bottom - desktop.top)};
}
