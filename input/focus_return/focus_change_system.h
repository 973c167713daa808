// What a foreground change needs from the system: the windows' threads, the window in front, a
// bounded probe of a thread, input attachment, activation and focus, a clock and threads of its
// own. The program's is the system's (focus_change_system_win32.cpp); the host tests' desktop
// model plays one.
#pragma once

#include <cstdint>
#include <functional>

#include "support/handles.h"

class FocusChangeSystem {
  public:
    virtual ~FocusChangeSystem() = default;

    // A steady clock's ms.
    virtual int64_t nowMs() = 0;
    virtual void sleepMs(int32_t ms) = 0;
    // Runs the job on a thread of its own and returns at once.
    virtual void startThread(std::function<void()> job) = 0;

    virtual uint32_t currentThread() = 0;
    virtual bool windowExists(WindowHandle window) = 0;
    // The thread that owns the window; 0 when it is gone.
    virtual uint32_t threadOf(WindowHandle window) = 0;
    virtual WindowHandle foregroundWindow() = 0;
    // The window's thread takes a message within a short limit: waits that long at most.
    virtual bool threadAnswers(WindowHandle window) = 0;
    // AttachThreadInput(from, to, attach); whether it was done.
    virtual bool attachInput(uint32_t from, uint32_t to, bool attach) = 0;
    // The system may refuse it: only a thread that may set the foreground, or one whose input
    // is attached to the thread in front, moves it.
    virtual void setForegroundWindow(WindowHandle window) = 0;
    // Fails for another thread's window unless its input is shared with the caller's.
    virtual void setFocus(WindowHandle window) = 0;
};
