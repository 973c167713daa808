// The CPU time another process has used, for the Wine benchmarks. Any thread.
#pragma once

#include <windows.h>

namespace bench {

// Kernel and user time of the process in microseconds; negative when it cannot be read.
inline double cpuMicroseconds(HANDLE process) {
    FILETIME created;
    FILETIME ended;
    FILETIME kernel;
    FILETIME user;
    if (process == nullptr || !GetProcessTimes(process, &created, &ended, &kernel, &user)) {
        return -1.0;
    }
    const auto hundredNanoseconds = [](const FILETIME& t) {
        return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(hundredNanoseconds(kernel) + hundredNanoseconds(user)) / 10.0;
}

}  // namespace bench
