// Stand-in for the millisecond clock until the clock helpers land. Any thread.
#include <chrono>

#include "engine/engine_calls_win32.h"

int64_t getTimeMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
