// Pointer injection workers and the system-record forms of the input predicates. Any thread;
// the workers run on short-lived threads of their own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "support/input_predicates.h"
#include "support/key_input.h"

// The hook's record in plain form.
MouseHookEvent toMouseHookEvent(const MSLLHOOKSTRUCT& record);
bool IsPenEvent(const MSLLHOOKSTRUCT* event);

// Body of a pointer-move task: optionally 1 ms first, then SetCursorPos twice.
void moveMouseAsync(int x, int y, bool waitFirst);
// Injects one mouse input at a screen point from a detached thread; coordinates are normalised
// for absolute injection with the truncated factor 65535 div the primary screen's size.
void LaunchMouseInputThread(int x, int y, int16_t mouseData, uint32_t flags, uint32_t extraInfo);
// Sends the keyboard inputs with one SendInput call, as one uninterrupted batch.
void sendKeyInputs(const std::vector<KeyInput>& keys);
// Sends one mouse input record (coordinates already normalised).
void MouseInputWorker(int dx, int dy, int16_t mouseData, uint32_t flags, uint32_t extraInfo);
// The mean of the screen area's blue, green and red exceeds 128.
bool isMostlyWhite(int x, int y, int width, int height);
