// Records queued between the raw-input side and the hooks, and new windows awaiting placement.
#pragma once

#include <cstdint>

#include "support/handles.h"

struct KeyboardDecisionRecord {
    uint16_t virtualKeyCode = 0;
    int32_t decision = 0;  // 1 swallow, 0 pass
    int64_t timeMs = 0;
    // The thread that had the keyboard focus when the key was decided: only its question about
    // the key takes the decision. 0 when no thread had it; then any thread's question does.
    uint32_t thread = 0;
};

struct MouseDecisionRecord {
    uint16_t buttonFlags = 0;
    int32_t mouseIndex = 0;
    bool decision = false;
    int64_t timeMs = 0;
};

struct NewWindowRecord {
    WindowHandle window = nullptr;
    bool fromCreateEvent = false;  // false: seen by the foreground event
    int64_t timeMs = 0;
};
