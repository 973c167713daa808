// Window placement's WinEvent hooks and their handlers: the handlers read the event and hand it
// to the placement rules. Main thread.
#include "monitors/window_events_win32.h"

#include <atomic>
#include <mutex>

#include "monitors/monitor_system_win32.h"
#include "monitors/screens.h"
#include "monitors/window_placement_rules.h"
#include "monitors/window_placement_win32.h"
#include "monitors/window_restore_records.h"
#include "state/corvane.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "support/window_properties_win32.h"

namespace {

// Only whether a window has any title is checked, so the buffer needs room for the first
// characters and no more.
constexpr int TITLE_BYTES = 256;

// True only for an event about the window itself rather than one of its child objects, and only
// for a top-level window with no parent.
bool isApplicationWindow(HWND window, LONG object) {
    return object == OBJID_WINDOW && window != nullptr && GetParent(window) == nullptr;
}

bool hasToolWindowStyle(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
}

// Whether the window in front lies on another monitor than the current mouse's screen.
void noteForegroundMonitor(HWND window) {
    const int32_t screen = screenOfMouse(currentMouse.load());
    PointI monitorTopLeft;
    if (!isValidIndex(screen) || !monitorTopLeftOf(window, monitorTopLeft)) {
        return;
    }
    // Screens and monitors share their top-left corners, so a different corner means another
    // monitor; the early return above leaves the flag as it was when the mouse has no valid screen
    // or Windows cannot tell the monitor.
    foregroundChangeEventOccurred = monitorTopLeft != screenRecord(screen).topLeft();
}

// The hook covers the range from creation to destruction. Destruction drops the window's recorded
// rectangles whatever its style, so records never outlive the handle.
void CALLBACK HandleWinCreateDestroyWindowEvent(HWINEVENTHOOK, DWORD event, HWND window,
                                                LONG object, LONG, DWORD, DWORD) {
    if (event == EVENT_OBJECT_DESTROY) {
        forgetWindowRects(static_cast<WindowHandle>(window));
        return;
    }
    if (event != EVENT_OBJECT_CREATE || !IsWindow(window) || hasToolWindowStyle(window) ||
        !isApplicationWindow(window, object)) {
        return;
    }
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const LONG exStyle = GetWindowLongA(window, GWL_EXSTYLE);
    // Only activatable windows with a caption are moved; this creation half is paired with the
    // foreground half (created false) by newWindowMonitorMove.
    if ((exStyle & (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) == 0 && (style & WS_CAPTION) != 0) {
        newWindowMonitorMove(window, true);
    }
}

void CALLBACK HandleWinMoveSizeEndEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG, DWORD,
                                        DWORD) {
    // The end of a move or resize re-records the window's normal rectangle only while placement is
    // on, and counts the event on the tray window's property.
    if (openOnCurrentWorkScreen.load() && object == OBJID_WINDOW && window != nullptr) {
        checkThenRecordPlacement(window, 0);
        countShown(static_cast<HWND>(trayWnd.load()), MOVE_ENDS_TAKEN_PROPERTY);
    }
}

void CALLBACK HandleWinMinimiseEndEvent(HWINEVENTHOOK, DWORD, HWND window, LONG, LONG, DWORD,
                                        DWORD) {
    // Ends of minimisation move a window back to its recorded rectangle on the screen in use, if
    // one was recorded there.
    restoreWindowOnScreenInUse(window);
}

}  // namespace

void CALLBACK HandleWinChangeForegroundEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG,
                                             DWORD, DWORD) {
    // Runs before the option check, so the flag stays current even while placement is off.
    noteForegroundMonitor(window);
    if (!openOnCurrentWorkScreen.load() || !IsWindow(window) || hasToolWindowStyle(window)) {
        return;
    }
    char title[TITLE_BYTES] = {};
    // Untitled windows are skipped; a titled top-level window coming in front is the activation
    // half of the new-window pair.
    if (GetWindowTextA(window, title, TITLE_BYTES) > 0 && isApplicationWindow(window, object)) {
        newWindowMonitorMove(window, false);
    }
}

HWINEVENTHOOK hookWinEvents(DWORD first, DWORD last, WINEVENTPROC handler) {
    // Out of context, the handler runs in this process on the calling thread, which must pump
    // messages for events to arrive.
    return SetWinEventHook(first, last, nullptr, handler, 0, 0,
                           WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

void switchWindowPlacementHooks(bool on) {
    // Hooks held from before go first, so that each event is handled once.
    uninstallWindowRepositioningHooks();
    if (on) {
        installWindowRepositioningHooks();
        // Records every ordinary top-level window at once, so the restore handler has rectangles
        // before any move ends.
        EnumWindows(checkThenRecordPlacement, 0);
        return;
    }
    // Turning off empties the restore records of every current screen under their lock.
    std::lock_guard<std::mutex> lock(windowRestorePositionsMutex);
    for (int i = 0; i < boundedCount(screenCount); ++i) {
        windowRestorePositions[i].clear();
    }
}

void installWindowRepositioningHooks() {
    Corvane* program = Corvane::Instance();
    program->createDestroyEventHook =
        hookWinEvents(EVENT_OBJECT_CREATE, EVENT_OBJECT_DESTROY, HandleWinCreateDestroyWindowEvent);
    program->moveSizeEndEventHook = hookWinEvents(
        EVENT_SYSTEM_MOVESIZEEND, EVENT_SYSTEM_MOVESIZEEND, HandleWinMoveSizeEndEvent);
    program->minimiseEndEventHook = hookWinEvents(
        EVENT_SYSTEM_MINIMIZEEND, EVENT_SYSTEM_MINIMIZEEND, HandleWinMinimiseEndEvent);
}

// Each handle is cleared as its hook goes: the system may give a removed hook's handle to a
// later hook, which a second removal would then take away.
void uninstallWindowRepositioningHooks() {
    Corvane* program = Corvane::Instance();
    for (std::atomic<HWINEVENTHOOK>* hook :
         {&program->createDestroyEventHook, &program->moveSizeEndEventHook,
          &program->minimiseEndEventHook}) {
        // Taking and clearing in one atomic exchange means two removals running together cannot
        // both unhook the same handle.
        if (HWINEVENTHOOK handle = hook->exchange(nullptr)) {
            UnhookWinEvent(handle);
        }
    }
}
