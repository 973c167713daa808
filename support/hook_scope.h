// Whether the calling thread is inside a low-level hook callback. Every application's input
// waits while a hook runs, so work that may wait (writing a file, creating a window) only queues
// itself there and is done after the hook has answered. Any thread; the marker is per thread.
#pragma once

// Marks the calling thread as inside a hook callback for the scope's lifetime.
class HookCallbackScope {
  public:
    HookCallbackScope();
    ~HookCallbackScope();
    HookCallbackScope(const HookCallbackScope&) = delete;
    HookCallbackScope& operator=(const HookCallbackScope&) = delete;

  private:
    bool outer_;  // the thread was inside a hook already (a nested call)
};

bool insideHookCallback();
