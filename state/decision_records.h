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
    // Read while the program moved the focus away from this thread: the key went to one of the
    // two, so either one's question takes the decision. 0 for none.
    uint32_t otherThread = 0;
    // The keyboard of a re-sent copy's pass decision or of a key that follows such a copy (-1
    // for any other decision). A following key is swallowed where it went and sent again, with
    // this scan code and extended flag, once its own application asks about it.
    int32_t keyboard = -1;
    uint16_t makeCode = 0;
    bool extended = false;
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
