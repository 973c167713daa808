// What another process's committed memory is made of, read region by region with
// VirtualQueryEx (Wine reports PrivateUsage as 0 for another process; these sums mean the same
// on Windows and under Wine). For the benchmarks.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct PrivateAllocation {
    double mb = 0.0;
    std::string protection;  // of its first committed region
};

struct ProcessMemoryMap {
    int threads = 0;
    int stackCount = 0;     // stacks found (a thread's stack may be unreadable)
    double imageMb = 0.0;   // the program and its libraries, mapped from their files
    double mappedMb = 0.0;  // mapped views (shared memory, files)
    double stacksMb = 0.0;  // the threads' stacks, committed part
    // The allocation Wine places right beside each thread's stack (its thread data and the
    // stack its system calls run on), committed part; Windows has no such block.
    double besideStacksMb = 0.0;
    double otherPrivateMb = 0.0;             // heaps and every other private allocation
    std::vector<PrivateAllocation> largest;  // the biggest private allocations besides these
    double privateMb() const { return stacksMb + besideStacksMb + otherPrivateMb; }
    // What Wine commits for the threads: their stacks and the blocks beside them.
    double perThreadMb() const { return stacksMb + besideStacksMb; }
};

// The committed memory of the process by kind; the process handle needs query and read rights.
ProcessMemoryMap readProcessMemoryMap(HANDLE process, size_t largestCount);
// One line per kind, with the largest allocations.
std::string describeMemoryMap(const ProcessMemoryMap& map);
