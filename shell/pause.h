// Pausing and resuming the input engine. The system calls come through PauseSystem, so the
// rules run on any host. Runs on the caller's thread (main or configuration thread).
#pragma once

#include <cstdint>
#include <string>

#include "support/handles.h"

class PauseSystem {
  public:
    virtual ~PauseSystem() = default;
    virtual bool onMainThread() = 0;
    // Posts a special request to the main thread; false when it could not be posted.
    virtual bool postSpecialRequest(int32_t command) = 0;
    // The low-level mouse hook and the four WinEvent hooks; their handles are kept.
    virtual void removeHooksForPause() = 0;
    virtual void removeRawInputRegistrations() = 0;
    virtual void hideGhostCursor(int32_t mouse) = 0;
    virtual void showGhostCursor(int32_t mouse) = 0;
    virtual void updateConfigSwitch(WindowHandle configWindow) = 0;
    virtual void closeNotification(WindowHandle notification) = 0;
    virtual void showNotification(const std::string& text) = 0;
};

extern const char* const PAUSED_NOTIFICATION;
extern const char* const RESUMED_NOTIFICATION;

void setProgramPausedWith(PauseSystem& system, bool paused);
