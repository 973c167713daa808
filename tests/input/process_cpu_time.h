// The CPU time a process or the calling thread has used, for the Wine benchmarks. Any thread.
#pragma once

#include <windows.h>

namespace bench {

// Kernel plus user time as the system reports them, in microseconds.
inline double kernelPlusUserMicroseconds(const FILETIME& kernel, const FILETIME& user) {
    const auto hundredNanoseconds = [](const FILETIME& t) {
        return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(hundredNanoseconds(kernel) + hundredNanoseconds(user)) / 10.0;
}

// Kernel and user time of the process in microseconds; negative when it cannot be read.
inline double cpuMicroseconds(HANDLE process) {
    FILETIME created;
    FILETIME ended;
    FILETIME kernel;
    FILETIME user;
    if (process == nullptr || !GetProcessTimes(process, &created, &ended, &kernel, &user)) {
        return -1.0;
    }
    return kernelPlusUserMicroseconds(kernel, user);
}

// Kernel and user time of the calling thread in microseconds; negative when it cannot be read.
inline double threadCpuMicroseconds() {
    FILETIME created;
    FILETIME ended;
    FILETIME kernel;
    FILETIME user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) {
        return -1.0;
    }
    return kernelPlusUserMicroseconds(kernel, user);
}

}  // namespace bench
