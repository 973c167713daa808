// The multi-mouse engine's entry points that the mouse-input thread calls.
#pragma once

#include <windows.h>

// The hook's question for a button or wheel message: swallow it?
bool determineMouseRawInputResult(WPARAM message, LPARAM event);
// Notes a settings change when a mouse's speed benchmark is new or has drifted, so that it is
// saved soon. Runs on the task starter's thread.
void checkForBenchmarkSaveNeeded();
