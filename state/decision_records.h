// Records queued between the raw-input side and the hooks, and new windows awaiting placement.
#pragma once

#include <cstdint>

#include "support/handles.h"

struct KeyboardDecisionRecord {
    uint16_t virtualKeyCode = 0;
    int32_t decision = 0;  // 1 swallow, 0 pass
    int64_t timeMs = 0;
    // The key is being redirected and its question has not come yet: the record does not age
    // until the redirect is done (bringing a window forward can take longer than a lifetime).
    bool held = false;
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
