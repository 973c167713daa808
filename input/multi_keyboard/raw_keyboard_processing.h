// Keyboard raw input with several keyboards: one record at a time, as WM_INPUT on the keyboard
// listener window brings it or a test plays it. Keyboard-input thread.
#pragma once

#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/raw_input/raw_input_record.h"
#include "state/decision_records.h"

// One keyboard record; true means the key was redirected and the hardware key is swallowed.
bool processRawKeyboardInput(const RawInputRecord& record);

// When a keyboard record was last processed (ms of the services' clock; 0: none yet).
int64_t lastKeyboardRawInputTime();
// Forgets it, as at start and after Restore Defaults.
void resetKeyboardRawInputTime();
