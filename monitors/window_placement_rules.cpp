// Decisions of window placement. Main thread, configuration thread and mouse-input thread.
#include "monitors/window_placement_rules.h"

#include <algorithm>

#include "monitors/screens.h"
#include "state/device_slots.h"
#include "state/globals.h"

namespace {

// Windows 60 pixels wide or tall, or smaller, are not recorded.
constexpr int32_t SMALLEST_RECORDED_SIZE = 60;
constexpr int64_t PLACEMENT_PASS_INTERVAL_MS = 50;
constexpr int64_t NEW_WINDOW_PAIRING_MS = 2000;
// Only two thirds of the free space is used, keeping random spots away from the right and bottom
// edges.
constexpr float FREE_SPACE_SHARE = 0.6666667f;

int32_t widthOf(const RectI& r) {
    return r.right - r.left;
}

int32_t heightOf(const RectI& r) {
    return r.bottom - r.top;
}

RectI rectAt(int32_t left, int32_t top, int32_t width, int32_t height) {
    return RectI{left, top, left + width, top + height};
}

}  // namespace

// All four conditions must hold; a window without caption bits is never ordinary.
bool isOrdinaryWindow(const WindowKind& kind) {
    return !kind.toolWindow && !kind.hasParent && !kind.noActivate && kind.captionBits;
}

// For {100, 100, 400, 400} the point tested is (200, 200); a point on a right or bottom edge
// belongs to no screen.
int32_t screenOfOneThirdPoint(const RectI& rect) {
    return getScreenFromCoords(rect.left + widthOf(rect) / 3, rect.top + heightOf(rect) / 3);
}

int32_t recordingScreen(const RectI& windowRect) {
    // A width of exactly 60 gives -1; 61 goes on to the screen lookup.
    if (widthOf(windowRect) <= SMALLEST_RECORDED_SIZE ||
        heightOf(windowRect) <= SMALLEST_RECORDED_SIZE) {
        return -1;
    }
    return screenOfOneThirdPoint(windowRect);
}

int32_t screenInUse() {
    if (lastMoveWasPen.load()) {
        return lastPenScreen.load();
    }
    return screenOfMouse(currentMouse.load());
}

// The test is strict: last 1000 and now 1050 gives false, now 1051 gives true.
bool placementPassDue(int64_t nowMs, int64_t lastPassMs) {
    return nowMs - lastPassMs > PLACEMENT_PASS_INTERVAL_MS;
}

PointI randomSpotOnScreen(const ScreenInfo& screen, int32_t width, int32_t height, float r1,
                          float r2) {
    // Screen width 1920, window 900, r1 0.5: 1020 × 0.5 × two thirds ≈ 340, so x = left + 340. A
    // window wider than the screen makes the free space negative and the spot moves left of the
    // edge; the cast truncates toward zero.
    const float freeX = static_cast<float>(screen.width - width) * r1 * FREE_SPACE_SHARE;
    const float freeY = static_cast<float>(screen.height - height) * r2 * FREE_SPACE_SHARE;
    return PointI{screen.left + static_cast<int32_t>(freeX),
                  screen.top + static_cast<int32_t>(freeY)};
}

RectI rehomedNormalRect(const RectI& normal, const ScreenInfo* source, const ScreenInfo& target,
                        const RectI* recorded, float (*draw)()) {
    // A recorded rectangle keeps its top-left corner; only its size is clamped to the target
    // screen.
    if (recorded != nullptr) {
        return rectAt(recorded->left, recorded->top, std::min(widthOf(*recorded), target.width),
                      std::min(heightOf(*recorded), target.height));
    }
    // Source scale 1.0, target 1.5, normal width 800: the new width is 1200, then clamped to the
    // target's width.
    const float ratio = source != nullptr ? target.scale / source->scale : 1.0f;
    const int32_t width =
        std::min(static_cast<int32_t>(static_cast<float>(widthOf(normal)) * ratio), target.width);
    const int32_t height =
        std::min(static_cast<int32_t>(static_cast<float>(heightOf(normal)) * ratio), target.height);
    const float r1 = draw();
    const float r2 = draw();
    const PointI spot = randomSpotOnScreen(target, width, height, r1, r2);
    return rectAt(spot.x, spot.y, width, height);
}

RectI restoreTarget(const RectI& recorded, bool maximised, const ScreenInfo& screen) {
    if (maximised) {
        // Maximised windows get the monitor's full rectangle, not its work area.
        return rectAt(screen.left, screen.top, screen.width, screen.height);
    }
    return recorded;
}

PointI newWindowSpot(const RectI& normal, const ScreenInfo& target, float (*draw)()) {
    // Clamping the size keeps the free space in randomSpotOnScreen from going negative.
    const int32_t width = std::min(widthOf(normal), target.width);
    const int32_t height = std::min(heightOf(normal), target.height);
    const float r1 = draw();
    const float r2 = draw();
    return randomSpotOnScreen(target, width, height, r1, r2);
}

bool pairNewWindowEvent(std::deque<NewWindowRecord>& buffer, WindowHandle window, bool created,
                        int64_t nowMs) {
    if (!buffer.empty()) {
        // Stale records go first: at now 5000, records stamped before 3000 are dropped and one at
        // exactly 3000 stays.
        buffer.erase(std::remove_if(buffer.begin(), buffer.end(),
                                    [nowMs](const NewWindowRecord& r) {
                                        return r.timeMs < nowMs - NEW_WINDOW_PAIRING_MS;
                                    }),
                     buffer.end());
        const auto partner =
            std::find_if(buffer.begin(), buffer.end(), [window, created](const NewWindowRecord& r) {
                // A partner is the same window with the other event kind; two creations of one
                // window never pair, so the second is queued too.
                return r.window == window && r.fromCreateEvent != created;
            });
        if (partner != buffer.end()) {
            // Only the first matching partner is removed; later ones stay queued.
            buffer.erase(partner);
            return true;
        }
    }
    buffer.push_back(NewWindowRecord{window, created, nowMs});
    return false;
}

PointI workspaceOffset(bool toolWindow, const PointI& monitorTopLeft, const PointI& workTopLeft) {
    if (toolWindow) {
        return PointI{};
    }
    // Monitor top-left (0, 0) with a 40-pixel taskbar on top gives work top-left (0, 40) and
    // offset (0, 40).
    return PointI{workTopLeft.x - monitorTopLeft.x, workTopLeft.y - monitorTopLeft.y};
}

// Adding the offset turns workspace into screen coordinates; screenToWorkspace subtracts it, so
// the two undo each other.
RectI workspaceToScreen(const RectI& rect, const PointI& offset) {
    return RectI{rect.left + offset.x, rect.top + offset.y, rect.right + offset.x,
                 rect.bottom + offset.y};
}

RectI screenToWorkspace(const RectI& rect, const PointI& offset) {
    return RectI{rect.left - offset.x, rect.top - offset.y, rect.right - offset.x,
                 rect.bottom - offset.y};
}
