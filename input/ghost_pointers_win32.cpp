// Ghost-pointer windows: their procedure and painting, showing, hiding and pointer capture. The
// windows belong to the mouse-input thread; show/hide/capture run on any thread (asked inside the
// mouse hook, showing and hiding run on the windows' thread right after it), the capture worker
// on its own thread.
#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/globals_win32.h"
#include "input/cursor_capture_pacing.h"
#include "input/cursor_shape_memo.h"
#include "input/ghost_geometry.h"
#include "input/ghost_pointers.h"
#include "input/ghost_pointers_win32.h"
#include "input/input_messages.h"
#include "support/hook_scope.h"
#include "support/input_win32.h"
#include "support/no_activate_window_win32.h"
#include "support/restracker_win32.h"

namespace {

constexpr LONG_PTR INVERTED_USER_DATA_BASE = -100;
constexpr COLORREF WHITE = 0xFFFFFF;

bool isMouseIndex(int mouse) {
    return mouse >= 0 && mouse < MAX_DEVICES;
}

HWND asWindow(WindowHandle handle) {
    return static_cast<HWND>(handle);
}

// Set when the mouse's captured cursor cannot be read: Wine keeps a cursor to the process that
// loaded it, so the pointer of another program's window can be neither read nor drawn here
// (Windows shares cursors between processes). The ghost then draws the standard arrow.
std::atomic<bool> drawsStandardArrow[MAX_DEVICES] = {};

HCURSOR standardArrow() {
    return LoadCursor(nullptr, IDC_ARROW);
}

// The cursor the mouse's ghost draws: the captured one whenever it can be read.
HCURSOR cursorToDraw(int mouse) {
    if (drawsStandardArrow[mouse].load()) {
        return standardArrow();
    }
    std::lock_guard<std::mutex> lock(ghostCursorsMutex);
    return ghostCursors[mouse].hCursor;
}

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

BoxI ghostRectOf(int mouse, int screen) {
    return ghostGeometry(screenLastMouse[mouse][screen].load(), hotspotX[mouse].load(),
                         hotspotY[mouse].load(), iconWidth[mouse].load(), iconHeight[mouse].load(),
                         scaleMouseCursor.load());
}

// Whether the inverted window is the fitting one for the mouse at its remembered position: a
// black-and-white pointer over a mostly white area. Reading the screen can take tens of ms under
// load, and the ghost is shown from the mouse hook at the first touch, so the capture worker
// reads it right after each mouse event (the pointer then stands where its ghost will be drawn,
// and the mouse's own ghost is hidden) and showing the ghost only looks the answer up.
std::atomic<bool> ghostOverWhite[MAX_DEVICES] = {};
// The shape of the pointer each mouse's ghost draws; the capture worker's alone.
CursorShapeMemo drawnShapes[MAX_DEVICES];

void readBackgroundUnderGhost(int mouse) {
    const int screen = onScreen[mouse].load();
    if (screen < 0) {
        return;
    }
    const CursorShape shape =
        rememberedCursorShape(drawnShapes[mouse], cursorToDraw(mouse), readCursorShape);
    const BoxI rect = ghostRectOf(mouse, screen);
    ghostOverWhite[mouse] =
        shape.readable && !shape.hasColor &&
        isMostlyWhite(rect.x, rect.y, iconWidth[mouse].load(), iconHeight[mouse].load());
}

// ---- the capture worker: one thread serves every capture request, paced ----
// Never destroyed: the worker waits on it until the process ends.
CaptureRequests& captureRequests() {
    static CaptureRequests* const shared = new CaptureRequests;
    return *shared;
}
std::once_flag captureWorkerStarted;

class ScreenCapture : public CaptureSystem {
  public:
    void capture(int32_t mouse) override {
        checkAndUpdateMouseCursor(mouse);
        readBackgroundUnderGhost(mouse);
    }
    void pauseMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }
};

void captureWorker() {
    ScreenCapture system;
    CaptureRequests& requests = captureRequests();
    for (;;) {
        serveCaptureBurst(requests.waitForRequests(), requests, system);
    }
}

// ---- painting ----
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
    const int width = iconWidth[mouse].load();
    const int height = iconHeight[mouse].load();
    HDC maskDc = CreateTrackedCompatibleDC(paint, "hdc2");
    HGDIOBJ maskPrevious = SelectObject(maskDc, info.hbmMask);
    HDC xorDc = CreateTrackedCompatibleDC(paint, "hdc3");
    HBITMAP xorBitmap = CreateCompatibleBitmap(paint, width, height);
    HGDIOBJ xorPrevious = SelectObject(xorDc, xorBitmap);
    SetBkColor(xorDc, RGB(0, 0, 0));
    SetTextColor(xorDc, RGB(255, 255, 255));
    BitBlt(xorDc, 0, 0, width, height, maskDc, 0, height, SRCCOPY);
    StretchBlt(destination, 0, 0, rect.width, rect.height, xorDc, 0, 0, width, height, SRCINVERT);
    SelectObject(xorDc, xorPrevious);
    DeleteObject(xorBitmap);
    SafeDeleteDC(xorDc);
    SelectObject(maskDc, maskPrevious);
    SafeDeleteDC(maskDc);
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    if (info.hbmMask != nullptr) {
        DeleteObject(info.hbmMask);
    }
}

void paintGhost(HWND window) {
    PAINTSTRUCT ps{};
    HDC paint = BeginPaint(window, &ps);
    const LONG_PTR userData = GetWindowLongPtrA(window, GWLP_USERDATA);
    const bool inverted = userData <= INVERTED_USER_DATA_BASE;
    const int mouse = static_cast<int>(inverted ? INVERTED_USER_DATA_BASE - userData : userData);
    if (!isMouseIndex(mouse)) {
        EndPaint(window, &ps);
        return;
    }
    const int screen = onScreen[mouse].load();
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
    if (screen >= 0) {
        POINT position{rect.x, rect.y};
        SIZE size{rect.width, rect.height};
        POINT source{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        UpdateLayeredWindow(window, paint, &position, &size, target.memory, &source, WHITE, &blend,
                            inverted ? ULW_COLORKEY : ULW_ALPHA);
    }
    endMemoryPaint(target);
    EndPaint(window, &ps);
}

// ---- showing and hiding ----
void showNow(int mouse) {
    const int screen = onScreen[mouse].load();
    if (screen < 0) {
        return;
    }
    HWND normal = asWindow(ghostCursorWnds[mouse].load());
    HWND inverted = asWindow(ghostCursorWndsInv[mouse].load());
    const BoxI rect = ghostRectOf(mouse, screen);
    const bool useInverted = ghostOverWhite[mouse].load();
    HWND shown = useInverted ? inverted : normal;
    HWND other = useInverted ? normal : inverted;
    if (shown != nullptr) {
        showNoActivateAt(shown, RECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
        InvalidateRect(shown, nullptr, FALSE);
    }
    if (other != nullptr) {
        hideNoActivate(other);
    }
}

bool eitherShown(int mouse) {
    for (WindowHandle handle : {ghostCursorWnds[mouse].load(), ghostCursorWndsInv[mouse].load()}) {
        if (handle != nullptr && IsWindowVisible(asWindow(handle))) {
            return true;
        }
    }
    return false;
}

void hideNow(int mouse) {
    for (WindowHandle handle : {ghostCursorWnds[mouse].load(), ghostCursorWndsInv[mouse].load()}) {
        HWND window = asWindow(handle);
        if (window != nullptr && IsWindowVisible(window)) {
            parkNoActivate(window, POINT{-100, -100});
        }
    }
}

// Showing or hiding a top-most layered window is the display's work, milliseconds under Wine;
// inside the mouse hook it is only asked for here and done by the ghost window's own thread
// (the hook's) right after the hook has answered. What was asked last wins; a call outside
// the hook acts at once and cancels what the hook asked before.
enum class GhostWish : int8_t { None, Show, Hide };
std::atomic<GhostWish> ghostWish[MAX_DEVICES] = {};

void askFromHook(int mouse, GhostWish wish) {
    HWND target = asWindow(ghostCursorWnds[mouse].load());
    if (target == nullptr) {
        target = asWindow(ghostCursorWndsInv[mouse].load());
    }
    if (target == nullptr) {
        return;
    }
    if (ghostWish[mouse].exchange(wish) == GhostWish::None) {
        PostMessageA(target, WM_APPLY_GHOST_VISIBILITY, static_cast<WPARAM>(mouse), 0);
    }
}

void applyWish(int mouse) {
    if (!isMouseIndex(mouse)) {
        return;
    }
    switch (ghostWish[mouse].exchange(GhostWish::None)) {
        case GhostWish::Show:
            showNow(mouse);
            break;
        case GhostWish::Hide:
            hideNow(mouse);
            break;
        case GhostWish::None:
            break;
    }
}

}  // namespace

LRESULT CALLBACK GhostPointerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            return 0;
        case WM_DESTROY_OWN_WINDOW:
            DestroyWindow(window);
            return 0;
        case WM_APPLY_GHOST_VISIBILITY:
            applyWish(static_cast<int>(wParam));
            return 0;
        case WM_PAINT:
            paintGhost(window);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void checkAndUpdateMouseCursor(int mouse) {
    if (!isMouseIndex(mouse)) {
        return;
    }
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

void requestCursorCapture(int mouse) {
    if (!isMouseIndex(mouse)) {
        return;
    }
    startCursorCaptureWorker();
    captureRequests().request(mouse);
}

void startCursorCaptureWorker() {
    std::call_once(captureWorkerStarted, [] {
        captureRequests();
        std::thread(captureWorker).detach();
    });
}

void showGhostCursor(int mouse) {
    if (!isMouseIndex(mouse) || onScreen[mouse].load() < 0) {
        return;
    }
    if (insideHookCallback()) {
        askFromHook(mouse, GhostWish::Show);
        return;
    }
    ghostWish[mouse] = GhostWish::None;
    showNow(mouse);
}

void hideGhostCursor(int mouse) {
    if (!isMouseIndex(mouse)) {
        return;
    }
    // The hook hides after every mouse event: a ghost already hidden, and not about to be shown,
    // is left alone.
    if (insideHookCallback()) {
        if (eitherShown(mouse)) {
            askFromHook(mouse, GhostWish::Hide);
        } else if (ghostWish[mouse].load() == GhostWish::Show) {
            ghostWish[mouse] = GhostWish::Hide;
        }
        return;
    }
    ghostWish[mouse] = GhostWish::None;
    hideNow(mouse);
}
