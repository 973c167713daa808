// Removing and reinstalling the hooks and raw-input listeners, and the request for it.
#pragma once

#include "input/watchdogs/watchdogs.h"

// The rebuild of all hooks and raw-input listeners. Main thread, reached by the posted request.
void resetHooksAndListeners();
// Removes the low-level mouse and keyboard hooks and the four WinEvent hooks, in that order,
// and nulls each handle. A null or already removed handle is skipped.
void removeAllProgramHooks();
// Asks the main thread for the rebuild; returns at once. Any thread.
void sendResetHooksAndListenersMsg();
// Tells the main thread that an input thread left its loop while the program runs. The ending
// input thread.
void sendListenerThreadEndedMsg(bool mouse);
// Logs it, then starts the ended input thread again with a reset of hooks and listeners. Main
// thread.
void restartEndedListenerThread(bool mouse);
// The watchdogs' reports through the program's clock, log and main-thread request.
WatchdogReporter& systemWatchdogReporter();
