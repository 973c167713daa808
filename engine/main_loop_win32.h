// The main thread's special requests. Main thread.
#pragma once

#include <cstdint>

// Serves a special request posted to the main thread (reset of hooks and listeners, or the
// hook removal of a pause asked for by another thread).
void processSpecialMessage(int32_t command);
