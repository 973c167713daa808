// Routing of raw-input records to their handlers. Mouse-input and keyboard-input threads.
#include "input/raw_input/raw_input_processing.h"
#include "state/globals.h"

// Each record goes to exactly one handler by kind; the bool the mouse and keyboard handlers return
// is dropped here, and Hid records are skipped while runescapeMode is set.
void dispatchRawInput(const RawInputRecord& record, const RawInputHandlers& handlers) {
    switch (record.kind) {
        case RawInputKind::Mouse:
            handlers.mouse(record);
            break;
        case RawInputKind::Keyboard:
            handlers.keyboard(record);
            break;
        case RawInputKind::Hid:
            if (!runescapeMode) {
                handlers.hid(record);
            }
            break;
    }
}

void processRawInputRecord(const RawInputRecord& record) {
    // Default members name the program's processing functions.
    dispatchRawInput(record, RawInputHandlers{});
}
