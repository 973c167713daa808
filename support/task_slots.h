// Storing a new task in one of the program-wide task slots (futures of tasks started each on a
// thread of its own). Any thread.
#pragma once

#include <future>

// Stores the task in the slot. A previous task that is still running is waited for on a
// detached thread of its own instead of by the caller, so the caller never waits: the mouse
// hook stores tasks and must answer every event at once.
void storeTaskWithoutWaiting(std::future<void>& slot, std::future<void> task);
