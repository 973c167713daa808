// What a focus return after a touch or a key press needs from the system: a clock, threads of
// its own, the monitor a window is on, the class of the window in front, the focus change
// itself, sending keys again and remembering the window in front. The program's is the
// system's (focus_return_win32.cpp); the host tests' desktop model plays one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/geometry.h"
#include "support/handles.h"
#include "support/key_input.h"

class FocusReturnSystem {
  public:
    virtual ~FocusReturnSystem() = default;

    // A steady clock's ms.
    virtual int64_t nowMs() = 0;
    virtual void sleepMs(int32_t ms) = 0;
    // Runs the job on a thread of its own, started soon. Never waits.
    virtual void startThread(std::function<void()> job) = 0;
    // Left and top of the window's monitor; false when it cannot be read.
    virtual bool windowMonitorTopLeft(WindowHandle window, PointI& topLeft) = 0;
    // "NOT FOUND" when there is none or it cannot be read.
    virtual std::wstring foregroundClassName() = 0;
    // Waits for the threads whose windows lose and gain the focus.
    virtual void setForegroundAndFocus(WindowHandle window, bool detachNow) = 0;
    virtual void sendKeys(const std::vector<KeyInput>& keys) = 0;
    // Remembers, on a task of its own, the window in front as the current mouse's
    // (checkForegroundWindowAsync with force). Never waits.
    virtual void rememberForegroundWindowSoon() = 0;
};
