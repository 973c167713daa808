// Processing of mouse and keyboard raw input. Mouse-input and keyboard-input threads.
#include "input/raw_input_processing.h"

#include "engine/globals.h"

// Not built yet: only tells the watchdog that raw mouse input arrives.
bool processRawMouseInput(const RawInputRecord&) {
    if (programPaused) {
        return false;
    }
    mouseHookEventsWithoutRawInput = 0;
    return false;
}
