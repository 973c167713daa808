// Window placement with the system's windows: recording their normal rectangles, re-homing
// minimised windows, restoring them and moving new windows to the screen in use. Main thread,
// configuration thread (hooks installed there); the mouse-input thread asks for re-homing passes,
// which run on a thread of their own.
#include "monitors/window_placement_win32.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "monitors/monitor_system_win32.h"
#include "monitors/screens.h"
#include "monitors/window_placement_rules.h"
#include "monitors/window_restore_records.h"
#include "state/decision_records.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "support/task_starter.h"
#include "support/time_and_text.h"
#include "support/window_properties_win32.h"

namespace {

constexpr int TITLE_BYTES = 256;
static_assert(sizeof(WINDOWPLACEMENT) == 44, "placements are read with length 44");

// When the last placement pass started (ms of getTimeMillis); passes come at most this often.
std::atomic<int64_t> lastSetWindowPlacementTime{0};
// The creation and show events of new windows waiting for their pair, under its mutex.
std::deque<NewWindowRecord> newWindowBuffer;
std::mutex newWindowBufferMutex;

RectI toRect(const RECT& r) {
    return RectI{r.left, r.top, r.right, r.bottom};
}

RECT toRECT(const RectI& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

WindowHandle handleOf(HWND window) {
    return static_cast<WindowHandle>(window);
}

bool readPlacement(HWND window, WINDOWPLACEMENT& placement) {
    placement = WINDOWPLACEMENT{};
    placement.length = sizeof(WINDOWPLACEMENT);
    return GetWindowPlacement(window, &placement) != 0;
}

bool hasTitle(HWND window) {
    char title[TITLE_BYTES] = {};
    return GetWindowTextA(window, title, TITLE_BYTES) > 0;
}

bool isToolWindow(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
}

WindowKind kindOf(HWND window) {
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    WindowKind kind;
    kind.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    kind.noActivate = (exStyle & WS_EX_NOACTIVATE) != 0;
    kind.hasParent = GetParent(window) != nullptr;
    kind.captionBits = (style & WS_CAPTION) != 0;
    return kind;
}

// The shift between workspace and screen coordinates for a rectangle of the window: the
// toolbars on the top and left of the monitor that holds it.
PointI offsetFor(HWND window, const RECT& rect) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    HMONITOR monitor = MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST);
    if (monitor == nullptr || !GetMonitorInfoA(monitor, &info)) {
        return PointI{};
    }
    return workspaceOffset(isToolWindow(window), {info.rcMonitor.left, info.rcMonitor.top},
                           {info.rcWork.left, info.rcWork.top});
}

// The placement's normal rectangle in screen coordinates.
RectI normalOnScreen(HWND window, const WINDOWPLACEMENT& placement) {
    return workspaceToScreen(toRect(placement.rcNormalPosition),
                             offsetFor(window, placement.rcNormalPosition));
}

// Sets the normal rectangle, given in screen coordinates, keeping the rest of the placement.
void applyNormalOnScreen(HWND window, WINDOWPLACEMENT& placement, const RectI& rect) {
    const RECT onScreen = toRECT(rect);
    placement.length = sizeof(WINDOWPLACEMENT);
    placement.rcNormalPosition = toRECT(screenToWorkspace(rect, offsetFor(window, onScreen)));
    SetWindowPlacement(window, &placement);
}

void moveTo(HWND window, const RectI& rect, UINT extraFlags) {
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE | extraFlags);
}

// Null until the shell installs its handler at start-up; constant-initialised.
std::atomic<void (*)()> pairedWindowHandler{nullptr};

// Re-homing passes run one at a time on a thread of their own: a pass enumerates every window
// and changes other programs' windows, each change waiting for the window's thread, and it is
// asked for by the mouse hook, which must answer at once. A pass asked for while one runs follows
// it, for the screen asked for last.
std::mutex passMutex;
bool passRunning = false;
int passPending = -1;

void runPlacementPasses(int screen) {
    for (;;) {
        EnumWindows(setWindowPlacementsEnumWindowsProc, static_cast<LPARAM>(screen));
        showValue(static_cast<HWND>(trayWnd.load()), REHOMED_MONITOR_PROPERTY,
                  reinterpret_cast<uintptr_t>(monitorOfScreen(screen)));
        std::lock_guard<std::mutex> lock(passMutex);
        if (passPending < 0) {
            passRunning = false;
            return;
        }
        screen = passPending;
        passPending = -1;
    }
}

void startPlacementPass(int screen) {
    {
        std::lock_guard<std::mutex> lock(passMutex);
        if (passRunning) {
            passPending = screen;
            return;
        }
        passRunning = true;
    }
    startSoon([screen] {
        try {
            std::thread(runPlacementPasses, screen).detach();
        } catch (...) {
            std::lock_guard<std::mutex> lock(passMutex);
            passRunning = false;  // no thread to be had: the next request tries again
            passPending = -1;
        }
    });
}

}  // namespace

BOOL CALLBACK checkThenRecordPlacement(HWND window, LPARAM) {
    RECT rect{};
    if (!IsWindow(window) || !isOrdinaryWindow(kindOf(window)) || !GetWindowRect(window, &rect)) {
        return TRUE;
    }
    const int32_t screen = recordingScreen(toRect(rect));
    WINDOWPLACEMENT placement;
    if (screen >= 0 && readPlacement(window, placement)) {
        recordWindowRect(screen, handleOf(window), normalOnScreen(window, placement), false);
    }
    return TRUE;
}

void setWindowPlacements(int screen) {
    if (screen < 0) {
        return;
    }
    const int64_t now = getTimeMillis();
    if (!placementPassDue(now, lastSetWindowPlacementTime.load())) {
        return;
    }
    lastSetWindowPlacementTime = now;
    lastWindowPlacementScreen = screen;
    startPlacementPass(screen);
}

BOOL CALLBACK setWindowPlacementsEnumWindowsProc(HWND window, LPARAM screen) {
    const auto target = static_cast<int32_t>(screen);
    if (!openOnCurrentWorkScreen.load() || !IsWindowVisible(window) || !IsIconic(window) ||
        !hasTitle(window)) {
        return TRUE;
    }
    WINDOWPLACEMENT placement;
    if (!readPlacement(window, placement)) {
        return TRUE;
    }
    const RectI normal = normalOnScreen(window, placement);
    const int32_t source = screenOfOneThirdPoint(normal);
    if (source == target) {
        recordWindowRect(target, handleOf(window), normal, true);  // it already restores there
        return TRUE;
    }
    if (target < 0 || target >= MAX_DEVICES) {
        return TRUE;
    }
    const ScreenInfo targetScreen = screenRecord(target);
    ScreenInfo sourceScreen;
    if (source >= 0) {
        sourceScreen = screenRecord(source);
    }
    RectI recorded;
    const bool hasRecord = recordedWindowRect(target, handleOf(window), recorded);
    const RectI moved =
        rehomedNormalRect(normal, source >= 0 ? &sourceScreen : nullptr, targetScreen,
                          hasRecord ? &recorded : nullptr, randZeroToOne);
    applyNormalOnScreen(window, placement, moved);  // it stays minimised and restores there
    return TRUE;
}

void restoreWindowOnScreenInUse(HWND window) {
    RECT rect{};
    if (!openOnCurrentWorkScreen.load() || !GetWindowRect(window, &rect)) {
        return;
    }
    const int32_t screen = screenInUse();
    RectI recorded;
    if (screen < 0 || !recordedWindowRect(screen, handleOf(window), recorded)) {
        return;
    }
    WINDOWPLACEMENT placement;
    const bool maximised =
        readPlacement(window, placement) &&
        (placement.showCmd == SW_SHOWMAXIMIZED || (placement.flags & WPF_RESTORETOMAXIMIZED) != 0);
    moveTo(window, restoreTarget(recorded, maximised, screenRecord(screen)), 0);
}

void newWindowMonitorMove(HWND window, bool created) {
    bool paired = false;
    {
        std::lock_guard<std::mutex> lock(newWindowBufferMutex);
        paired = pairNewWindowEvent(newWindowBuffer, handleOf(window), created, getTimeMillis());
    }
    if (!paired) {
        return;
    }
    const int32_t screen = screenInUse();
    PointI monitorTopLeft;
    if (isValidIndex(screen) && monitorTopLeftOf(window, monitorTopLeft)) {
        const ScreenInfo target = screenRecord(screen);
        WINDOWPLACEMENT placement;
        if (monitorTopLeft != target.topLeft() && readPlacement(window, placement)) {
            const PointI spot =
                newWindowSpot(normalOnScreen(window, placement), target, randZeroToOne);
            moveTo(window, RectI{spot.x, spot.y, spot.x, spot.y}, SWP_NOSIZE);
        }
    }
    if (void (*handler)() = pairedWindowHandler.load()) {
        handler();
    }
}

void installPairedWindowHandler(void (*handler)()) {
    pairedWindowHandler = handler;
}
