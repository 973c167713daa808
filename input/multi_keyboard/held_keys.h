// The keys each keyboard holds down, by device, as its raw input reports them. Written by the
// keyboard-input thread, read by the key-up check's short task.
#pragma once

#include <cstdint>
#include <functional>

#include "support/handles.h"

void noteKeyDown(DeviceHandle keyboard, uint16_t virtualKey);
void noteKeyUp(DeviceHandle keyboard, uint16_t virtualKey);
// Forgets keys the system no longer holds; true when the keyboard still holds one.
bool keyboardHoldsAKey(DeviceHandle keyboard, const std::function<bool(uint16_t)>& heldNow);
// Forgets every key of every keyboard, and that any keyboard holds one: their releases were
// typed where the program does not see them (the secure desktop, another session). Any thread.
void forgetAllHeldKeys();
