// Timing of the hook callbacks for the benchmark. Only when the environment variable
// CORVANE_HOOK_TIMES is set at start does the program time its hooks: the table then lives in the
// shared memory named by hookTimesSharedName(process id), where the benchmark reads and clears
// it. Otherwise a timer costs one test. The hooks' threads.
#pragma once

#include <windows.h>

#include "input/hooks/hook_timing.h"

// Times the scope as one event of the kind.
class HookTimer {
  public:
    explicit HookTimer(HookEventKind kind);
    ~HookTimer();
    HookTimer(const HookTimer&) = delete;
    HookTimer& operator=(const HookTimer&) = delete;

  private:
    HookEventKind kind_;
    LARGE_INTEGER start_{};
};

// Moves against clicks and wheel turns, by the hook's message.
HookEventKind mouseHookEventKind(WPARAM message);
