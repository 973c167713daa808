// Decisions of window placement: which windows are recorded on which screen, when a re-homing
// pass runs, where a minimised window restores on another screen, where a new window is put, how
// new-window events pair, and the conversion between workspace and screen coordinates. Plain
// functions over rectangles, screens and times; main thread, configuration thread and the
// mouse-input thread.
#pragma once

#include <cstdint>
#include <deque>

#include "state/decision_records.h"
#include "state/screen_info.h"
#include "support/geometry.h"

// Style facts of a window that decide whether it is an ordinary application window.
struct WindowKind {
    bool toolWindow = false;   // WS_EX_TOOLWINDOW
    bool noActivate = false;   // WS_EX_NOACTIVATE
    bool hasParent = false;    // GetParent is not NULL
    bool captionBits = false;  // WS_BORDER or WS_DLGFRAME
};

bool isOrdinaryWindow(const WindowKind& kind);

// The screen a window is recorded on: the one holding the point one third across and down its
// rectangle; -1 when no screen holds it or the window is not wider and taller than 60 pixels.
int32_t recordingScreen(const RectI& windowRect);

// The screen holding the point one third across and one third down the rectangle; -1 for none.
int32_t screenOfOneThirdPoint(const RectI& rect);

// The screen the user works on: the last touched one after a touch, else the current mouse's.
int32_t screenInUse();

// A re-homing pass runs only when more than 50 ms went by since the last.
bool placementPassDue(int64_t nowMs, int64_t lastPassMs);

// The top-left corner of a width x height window at a random spot within the free space of the
// screen (the first two thirds of it), from two draws in [0, 1].
PointI randomSpotOnScreen(const ScreenInfo& screen, int32_t width, int32_t height, float r1,
                          float r2);

// The new normal rectangle of a minimised window moved to the target screen: from its recorded
// rectangle there when it has one, else its own size scaled between the screens' DPI at a
// random spot. `source` is null when its normal rectangle lies on no screen. `draw` is called
// twice, and only when there is no recorded rectangle.
RectI rehomedNormalRect(const RectI& normal, const ScreenInfo* source, const ScreenInfo& target,
                        const RectI* recorded, float (*draw)());

// Where a restored window goes: its recorded rectangle, or the whole screen when it is (or will
// restore to) maximised.
RectI restoreTarget(const RectI& recorded, bool maximised, const ScreenInfo& screen);

// The top-left corner for a new window moved to the screen; it keeps its size.
PointI newWindowSpot(const RectI& normal, const ScreenInfo& target, float (*draw)());

// Pairs a creation or activation of a window with the other event of that window within 2000 ms
// (records older than that are dropped first). True when paired: the partner record is removed.
// False: the event is queued at the back.
bool pairNewWindowEvent(std::deque<NewWindowRecord>& buffer, WindowHandle window, bool created,
                        int64_t nowMs);

// Workspace coordinates (the normal rectangle of a window placement) are screen coordinates
// shifted by the space that toolbars such as the taskbar take on the top or left of the window's
// monitor: offset = work area's top-left minus the monitor's top-left. Tool windows use screen
// coordinates (offset 0).
PointI workspaceOffset(bool toolWindow, const PointI& monitorTopLeft, const PointI& workTopLeft);
RectI workspaceToScreen(const RectI& rect, const PointI& offset);
RectI screenToWorkspace(const RectI& rect, const PointI& offset);
