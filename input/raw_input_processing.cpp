// Processing of mouse, keyboard and digitizer raw input: for now only the watchdog stamps that
// tell the hooks raw input arrives. Mouse-input and keyboard-input threads.
#include "input/raw_input_processing.h"

#include "engine/globals.h"

bool processRawMouseInput(const RawInputRecord&) {
    if (programPaused) {
        return false;
    }
    mouseHookEventsWithoutRawInput = 0;
    return false;
}

bool processRawKeyboardInput(const RawInputRecord&) {
    return false;
}

void processRawHidInput(const RawInputRecord&) {}
