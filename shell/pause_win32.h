// Pausing and resuming the input engine on Windows. Caller's thread (main or configuration).
#pragma once

void setProgramPaused(bool paused);
// Removes the low-level mouse hook and the four WinEvent hooks, keeping their handles.
// Main thread: WinEvent hooks can only be removed by the thread that installed them.
void removeHooksForPause();
