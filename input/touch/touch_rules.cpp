// Rules of the low-level mouse hook for the real pointer. Plain functions; mouse-input thread.
#include "input/touch/touch_rules.h"

namespace {

constexpr int64_t ECHO_ALWAYS_MS = 99;
constexpr int64_t ECHO_FAR_MS = 1999;
constexpr int64_t ECHO_FAR_DISTANCE_SQUARED = 900 * 900;

bool isValidScreen(int32_t screen, int32_t screenCount) {
    return screen >= 0 && screen < screenCount;
}

// Remembers the point on a screen when it lies in that screen's record rectangle.
void rememberIfInside(PointerTrackOutcome& out, const ScreenInfo* screens, int32_t screenCount,
                      int32_t screen, PointI point) {
    if (isValidScreen(screen, screenCount) && isInsideRecordRect(screens[screen], point)) {
        out.remember = true;
        out.rememberScreen = screen;
        out.rememberPoint = point;
    }
}

bool isInsideAnyInnerRect(const ScreenInfo* screens, int32_t screenCount, PointI point) {
    for (int32_t s = 0; s < screenCount; ++s) {
        if (isInsideInnerRect(screens[s], point)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool isInsideInnerRect(const ScreenInfo& screen, PointI point) {
    return screen.left + 1 < point.x && point.x < screen.left + screen.width - 1 &&
           screen.top + 1 < point.y && point.y < screen.top + screen.height - 2;
}

bool isInsideRecordRect(const ScreenInfo& screen, PointI point) {
    return screen.left <= point.x && point.x < screen.left + screen.width - 1 &&
           screen.top <= point.y && point.y < screen.top + screen.height - 1;
}

PointI clampIntoScreen(const ScreenInfo& screen, PointI point) {
    PointI out = point;
    if (out.x <= screen.left + 1) {
        out.x = screen.left + 1;
    } else if (out.x >= screen.left + screen.width - 1) {
        out.x = screen.left + screen.width - 2;
    }
    if (out.y <= screen.top + 1) {
        out.y = screen.top + 1;
    } else if (out.y >= screen.top + screen.height - 1) {
        out.y = screen.top + screen.height - 2;
    }
    return out;
}

bool isTouchEcho(int64_t msSincePen, PointI point, PointI remembered) {
    if (msSincePen <= ECHO_ALWAYS_MS) {
        return true;
    }
    const int64_t dx = int64_t{point.x} - remembered.x;
    const int64_t dy = int64_t{point.y} - remembered.y;
    return msSincePen <= ECHO_FAR_MS && dx * dx + dy * dy > ECHO_FAR_DISTANCE_SQUARED;
}

PointerTrackOutcome trackPointer(const PointerTrackInput& in, const ScreenInfo* screens,
                                 int32_t screenCount) {
    PointerTrackOutcome out;
    const int32_t os = in.onScreen;
    int32_t s = in.pointScreen;
    out.onScreen = os;

    // A mouse without a screen takes the point's screen; nothing is remembered yet.
    if (!isValidScreen(os, screenCount)) {
        if (isValidScreen(s, screenCount)) {
            out.onScreen = s;
        }
        return out;
    }

    if (isTouchEcho(in.msSincePen, in.point, in.remembered)) {
        if (!in.confine && isValidScreen(s, screenCount) && s != os) {
            out.onScreen = s;
        }
        return out;
    }

    if (in.atMostOneScreen || s == os) {
        rememberIfInside(out, screens, screenCount, os, in.point);
        return out;
    }

    // The point lies on another screen (or on none).
    if (in.clippedByOtherProgram) {
        out.onScreen = s;
        rememberIfInside(out, screens, screenCount, s, in.point);
        return out;
    }

    PointI point = in.point;
    const bool keep = isInsideInnerRect(screens[os], point) ||
                      (!in.confine && isInsideAnyInnerRect(screens, screenCount, point));
    if (!keep) {
        point = clampIntoScreen(screens[os], point);
        s = os;
    }

    if (in.confine) {
        // Held back at the edge, 1 px inside on the left and top, 2 px on the right and bottom.
        out.movePointer = true;
        out.moveTo = point;
        out.swallow = !in.buttonRelease;
        rememberIfInside(out, screens, screenCount, os, point);
        return out;
    }

    if (s != os && isValidScreen(s, screenCount)) {
        out.resetToDefaultScreen = os;
        out.onScreen = s;
        rememberIfInside(out, screens, screenCount, s, point);
        return out;
    }
    // Clamped: the pointer is in a gap or on the outermost pixels; remember without moving it.
    rememberIfInside(out, screens, screenCount, os, point);
    return out;
}
