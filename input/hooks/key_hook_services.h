// What the low-level keyboard hook's rules need from the system and from the other parts of the
// program: clock, key states, monitors, the real pointer, ghost pointers, focus, pause and the
// watchdog's reset request. The system's implementation is in key_hook_services_win32.cpp;
// tests use a recording fake. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "input/focus_return/focus_return_keys.h"
#include "support/geometry.h"
#include "support/handles.h"

class KeyHookServices {
  public:
    virtual ~KeyHookServices() = default;

    // ---- clock and keys ----
    virtual int64_t nowMs() = 0;
    virtual int64_t nowSeconds() = 0;
    // The character the key stands for in the macros (macroCharacterOfKey), signed 8-bit; 0 for
    // none.
    virtual int32_t characterOfKey(uint32_t virtualKey) = 0;
    virtual bool shiftDown() = 0;
    virtual bool controlDown() = 0;
    // The toggle state of Caps Lock, Num Lock or Scroll Lock as the system shows it now.
    virtual bool lockKeyOn(uint32_t virtualKey) = 0;

    // ---- monitors and the pointer ----
    // Device ids of the monitor list, in screen order.
    virtual std::vector<std::string> screenDeviceIds() = 0;
    virtual void checkMonitors() = 0;
    virtual bool isMouseBounded() = 0;
    virtual void setCursorPosNow(PointI point) = 0;  // twice, on this thread
    virtual void moveMouse(PointI point) = 0;        // once more, through the main loop
    virtual void hideGhostCursor(int32_t mouse) = 0;
    virtual void startCursorCapture(int32_t mouse) = 0;

    // ---- focus, pause, keyboards and the watchdog ----
    // The focus return of a key press: decided now; when focus goes back, the key is taken
    // (true: the hook swallows it) and sent again, with the keys typed meanwhile, once the window
    // has the focus. Never waits.
    virtual bool returnFocusWithKey(WindowHandle window, const KeyInput& key) = 0;
    // While a focus return holds keys, the key joins them (true: the hook swallows it).
    virtual bool holdKeyForFocusReturn(const KeyInput& key) = 0;
    virtual void checkForegroundWindowAsync() = 0;  // with force
    virtual void setProgramPaused(bool paused) = 0;
    virtual void startKeyUpCheck() = 0;
    // The watchdog's detector step: logs the warning and asks the main thread to reset hooks
    // and listeners, unless a reset was attempted within the reset interval.
    virtual void requestHookReset(const char* warning) = 0;
};
