// The main thread's message loop, its special requests and session changes. Main thread.
#pragma once

#include <cstdint>

// Serves the main thread's messages until the program is asked to end, then shuts down and ends
// the process.
[[noreturn]] void runProgramUntilExit();

// Serves a special request posted to the main thread (reset of hooks and listeners, or the
// hook removal of a pause asked for by another thread).
void processSpecialMessage(int32_t command);
// Serves a change of the Windows session (WM_WTSSESSION_CHANGE: the event and its session) that
// the tray window was told about.
void processSessionChange(uint32_t event, uint32_t session);
