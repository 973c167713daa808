// Processing of raw-input records: the same calls handle WM_INPUT on the listener windows and
// the records that tests play. Mouse and digitizer records run on the mouse-input thread,
// keyboard records on the keyboard-input thread.
#pragma once

#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "input/raw_input/raw_input_record.h"

// One mouse record; true means the hook must swallow the matching hook event.
bool processRawMouseInput(const RawInputRecord& record);
// One record of touch-digitizer reports.
void processRawHidInput(const RawInputRecord& record);

struct RawInputHandlers {
    bool (*mouse)(const RawInputRecord&) = processRawMouseInput;
    bool (*keyboard)(const RawInputRecord&) = processRawKeyboardInput;
    void (*hid)(const RawInputRecord&) = processRawHidInput;
};

// Routes a record to the handler of its kind; digitizer reports are ignored in touch-delay mode.
void dispatchRawInput(const RawInputRecord& record, const RawInputHandlers& handlers);
// The same with the program's handlers.
void processRawInputRecord(const RawInputRecord& record);
