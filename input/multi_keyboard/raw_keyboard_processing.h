// Keyboard raw input with several keyboards: one record at a time, as WM_INPUT on the keyboard
// listener window brings it or a test plays it. Keyboard-input thread.
#pragma once

#include "input/multi_keyboard/keyboard_input_services.h"
#include "input/raw_input/raw_input_record.h"
#include "state/decision_records.h"

// One keyboard record; true means the key was redirected and the hardware key is swallowed.
bool processRawKeyboardInput(const RawInputRecord& record);

// A following key's application asked about it and swallowed it: it goes out again in its
// keyboard's order, behind the keys typed before it.
void sendFollowingKey(const KeyboardDecisionRecord& record, KeyboardInputServices& services);

// Copies are queued and no loop sends them: they were queued while a question was answered.
bool copiesWaitToGo();
// Sends them, in order, each once its window has come, unless a question of the library waits
// for its answer first; true when it sent them.
bool sendQueuedCopies(KeyboardInputServices& services);

// When a keyboard record was last processed (ms of the services' clock; 0: none yet).
int64_t lastKeyboardRawInputTime();
// Forgets it, as at start and after Restore Defaults.
void resetKeyboardRawInputTime();

// Keyboard `removed` is gone and the keyboards after it moved down one index: what the copies
// keep of keyboards follows. Keyboard-input thread.
void forgetKeyboardOfCopies(int32_t removed);

// How long a sent copy's own raw input is awaited, to be told apart from a key typed again.
inline constexpr int64_t COPY_ECHO_LIFETIME_MS = 1000;
// Forgets the copies whose raw input has not come back and, at the keyboard-input thread's next
// record, the copies still queued, as after Restore Defaults. Any thread.
void forgetCopiesOnTheirWay();
