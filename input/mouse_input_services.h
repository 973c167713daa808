// What the mouse-input thread's rules need from the system and from the other parts of the
// program: clock, screens, the real pointer, ghost pointers, focus, the multi-mouse decisions,
// window placement and the touch digitizers. The Win32 implementation lives next to the hook;
// tests use a recording fake.
#pragma once

#include <cstdint>

#include <string>

#include "input/ghost_pointer/ghost_geometry.h"
#include "input/raw_input/raw_input_record.h"
#include "state/screen_info.h"
#include "support/geometry.h"
#include "support/handles.h"
#include "support/input_predicates.h"
#include "support/windows_values.h"

// Hook message numbers the rules look at.

class MouseInputServices {
  public:
    virtual ~MouseInputServices() = default;

    // ---- clock and screens ----
    virtual int64_t nowMs() = 0;
    virtual int64_t nowSeconds() = 0;
    virtual int32_t screenFromPoint(PointI point) = 0;
    // Copies the screen records; returns their number (at most maxCount).
    virtual int32_t copyScreens(ScreenInfo* out, int32_t maxCount) = 0;
    // Another program confines the pointer (always false when the user allows it).
    virtual bool isMouseBounded() = 0;

    // ---- the real pointer ----
    virtual void moveMouse(PointI point) = 0;            // through the main thread
    virtual void setCursorPosNow(PointI point) = 0;      // on this thread, at once
    virtual void startPointerRestore(PointI point) = 0;  // short task: 1 ms, then set
    virtual void startPointerMove(PointI point) = 0;     // short task: set at once
    virtual void sleepMs(int32_t ms) = 0;

    // ---- ghost pointers ----
    virtual void showGhostCursor(int32_t mouse) = 0;
    virtual void hideGhostCursor(int32_t mouse) = 0;
    virtual void startCursorCapture(int32_t mouse) = 0;
    // A newly registered mouse: captures the pointer now on screen as its ghost pointer and asks
    // the mouse-input window for its two ghost windows.
    virtual void createGhostPointers(int32_t mouse) = 0;
    // Moves and sizes both ghost windows of the mouse, leaving z-order and activation alone.
    virtual void moveGhostWindows(int32_t mouse, BoxI rect) = 0;

    // ---- focus ----
    // Focus return at the first mouse event after a touch: decided at the call, carried out by
    // a task (activating another thread's window waits for that thread).
    virtual void startFocusReturn(WindowHandle window) = 0;
    virtual void startInstantFocusReturn(WindowHandle window) = 0;
    virtual void checkForegroundWindowAsync() = 0;  // without force
    virtual void focusOnMouseChange() = 0;

    // ---- other parts of the engine ----
    virtual bool lookupMouseDecision(uintptr_t message, const MouseHookEvent& event) = 0;
    virtual void mouseRawInputPresumedLost() = 0;  // the watchdog's detector step
    virtual void setWindowPlacements(int32_t screen) = 0;
    virtual void startDelayedClick(PointI point, int32_t delayMs) = 0;
    virtual void startBenchmarkSaveCheck() = 0;
    virtual void mouseHookPresumedDead() = 0;  // the raw side's watchdog detector step

    // ---- raw mouse input ----
    // What a record may not carry yet; the system is asked only when these are called, which
    // happens for devices that are not registered.
    virtual std::string rawDeviceName(const RawInputRecord& record) = 0;
    virtual bool rawDeviceInfoReadable(const RawInputRecord& record) = 0;
    virtual uintptr_t rawMessageExtraInfo(const RawInputRecord& record) = 0;
    // Size of the primary screen in pixels (what absolute raw input spans).
    virtual PointI primaryScreenSize() = 0;
    // Injects a click or wheel at a screen point, the pointer moved there with it; marked as the
    // program's own input.
    virtual void replayMouseInput(PointI at, uint32_t buttonFlag, int16_t mouseData) = 0;

    // ---- touch digitizers ----
    virtual void searchForHidToMonitorAssociations() = 0;
    virtual void startHidMonitorLearning(DeviceHandle device) = 0;
};

// The program's services: the system's in the program, a fake in the host tests. Whoever
// provides them installs them before the first event (the program at the start of WinMain).
MouseInputServices& mouseInputServices();
void installMouseInputServices(MouseInputServices& services);
