// Redirected keys' copies that went out: the raw input each one's key-down brings back, and the
// window each still-held key went to. Keyboard-input thread, but for clearCopiesOnTheirWay.
#pragma once

#include <cstdint>

#include "input/raw_input/raw_input_record.h"
#include "support/handles.h"

// How long a sent copy's own raw input is awaited, to be told apart from a key typed again.
inline constexpr int64_t COPY_ECHO_LIFETIME_MS = 1000;

// A copy of the key went out now: its raw input is awaited.
void noteCopyOnItsWay(uint16_t virtualKey, int64_t nowMs);
// True when the record is a copy's own, which it then no longer awaits.
bool takeRawInputOfACopy(const RawInputRecord& record, int64_t nowMs);
// Forgets the copies whose raw input has not come back. Any thread.
void clearCopiesOnTheirWay();

// A copy sent while its key is still held, and where it went: the key's release follows.
struct HeldCopy {
    int32_t keyboard = -1;
    uint16_t virtualKey = 0;
    WindowHandle target = nullptr;  // null: none is held
    int64_t sentMs = 0;
};
// Notes the keyboard's key as held in `target`; one entry per key of a keyboard, the latest.
void noteHeldCopy(const HeldCopy& held);
// Forgets the held copy of the key and tells where it went.
HeldCopy takeHeldCopy(int32_t keyboard, uint16_t virtualKey);
void forgetHeldCopies();
// Keyboard `removed` is gone and the keyboards after it moved down one index.
void forgetKeyboardOfHeldCopies(int32_t removed);
