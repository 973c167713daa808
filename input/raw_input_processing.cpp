// Processing of mouse and keyboard raw input. Mouse-input and keyboard-input threads.
#include "input/raw_input_processing.h"

#include "engine/globals.h"
#include "engine/log_messages.h"
#include "input/watchdogs.h"

// Not built yet: only the watchdog hears of raw mouse input.
bool processRawMouseInput(const RawInputRecord& record) {
    if (programPaused) {
        return false;
    }
    if (mouseRawInputWatchdog(record.device != nullptr, mouseCount >= 2,
                              record.mouse.buttonFlags)) {
        watchdogDetectorStep(LOG_MOUSE_HOOK_FAILURE);
    }
    return false;
}

// Not built yet: no key is redirected.
bool processRawKeyboardInput(const RawInputRecord&) {
    return false;
}
