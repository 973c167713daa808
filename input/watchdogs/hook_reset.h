// The rebuild of all hooks and raw-input listeners, as steps over a small system interface so
// that their order and conditions run on any host. Main thread.
#pragma once

#include <cstdint>

class HookResetSystem {
  public:
    virtual ~HookResetSystem() = default;
    virtual int64_t nowMs() = 0;
    virtual void uninstallKeyHookLibrary() = 0;
    // Low-level mouse and keyboard hooks, then the foreground, create/destroy, move-size-end
    // and minimise-end WinEvent hooks; each handle becomes null.
    virtual void removeProgramHooks() = 0;
    virtual void unregisterAllListeners() = 0;
    virtual void sleepMs(int32_t ms) = 0;
    virtual void registerKeyboardRawInput() = 0;
    virtual bool mouseListenerWindowExists() = 0;
    // Registers mouse and touch raw input for the existing mouse listener window and asks its
    // thread to install the mouse hook again.
    virtual void setUpMouseListenerWindow() = 0;
    virtual void startMouseInputThread() = 0;
    // The low-level keyboard hook and the WinEvent hooks, on the main thread.
    virtual void installHooks() = 0;
};

// Pause between taking everything down and setting it up again.
constexpr int32_t HOOK_RESET_SETTLE_MS = 100;

// Rebuilds hooks and listeners unless the program is paused; stamps the attempt.
void resetHooksAndListenersWith(HookResetSystem& system);
