// Keyboard raw input with several keyboards: one record at a time, as WM_INPUT on the keyboard
// listener window brings it or a test plays it. Keyboard-input thread.
#pragma once

#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/raw_input/raw_input_record.h"
#include "state/decision_records.h"

// One keyboard record; true means the key was redirected and the hardware key is swallowed.
bool processRawKeyboardInput(const RawInputRecord& record);

// Sends a following key again behind its keyboard's copies: its application asked about the
// original, which is swallowed.
void sendFollowingKey(const KeyboardDecisionRecord& record, KeyboardInputServices& services);

// When a keyboard record was last processed (ms of the services' clock; 0: none yet).
int64_t lastKeyboardRawInputTime();
// Forgets it, as at start and after Restore Defaults.
void resetKeyboardRawInputTime();

// How long a sent copy's own raw input is awaited, to be told apart from a key typed again.
inline constexpr int64_t COPY_ECHO_LIFETIME_MS = 1000;
// Forgets the copies whose raw input has not come back, as after Restore Defaults.
void forgetCopiesOnTheirWay();
