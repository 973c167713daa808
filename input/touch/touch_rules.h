// Rules of the low-level mouse hook for the real pointer: a screen's inner and record
// rectangles, clamping, the touch echo, and where a mouse event's point
// is remembered (confinement, crossing screens). Plain functions; run on the mouse-input thread.
#pragma once

#include <cstdint>

#include "state/screen_info.h"
#include "support/geometry.h"

// left+1 < x < left+width-1 and top+1 < y < top+height-2.
bool isInsideInnerRect(const ScreenInfo& screen, PointI point);
// left <= x < left+width-1 and top <= y < top+height-1: where positions are remembered.
bool isInsideRecordRect(const ScreenInfo& screen, PointI point);
// x into [left+1, left+width-2], y into [top+1, top+height-2].
PointI clampIntoScreen(const ScreenInfo& screen, PointI point);

// The system's own pointer jump after a touch: at most 99 ms after the last pen event, or at
// most 1999 ms after it and more than 900 px away from the remembered position.
bool isTouchEcho(int64_t msSincePen, PointI point, PointI remembered);

struct PointerTrackInput {
    PointI point;              // the event's point
    int32_t onScreen = -1;     // the current mouse's screen
    int32_t pointScreen = -1;  // the screen holding the point, -1 for none
    PointI remembered;         // the mouse's remembered position on onScreen
    int64_t msSincePen = 0;    // now minus the last pen event
    bool atMostOneScreen = false;
    bool clippedByOtherProgram = false;
    bool confine = false;        // keep the mouse on its screen
    bool buttonRelease = false;  // the event is a button release (never swallowed)
};

struct PointerTrackOutcome {
    int32_t onScreen = -1;  // the mouse's screen afterwards
    // The mouse's position on this screen returns to the screen's default (-1: none).
    int32_t resetToDefaultScreen = -1;
    bool remember = false;  // store rememberPoint as the position on rememberScreen
    int32_t rememberScreen = -1;
    PointI rememberPoint;
    bool movePointer = false;  // ask for the real pointer at moveTo
    PointI moveTo;
    bool swallow = false;
};

// Decides what a genuine (non-pen) mouse event's point does to the current mouse's screen and
// remembered positions. screens holds screenCount records.
PointerTrackOutcome trackPointer(const PointerTrackInput& in, const ScreenInfo* screens,
                                 int32_t screenCount);
