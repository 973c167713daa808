// Walking another process's address space and its threads' stacks.
#include "tests/input/process_memory_map.h"

#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <set>

namespace {

// Sums another process's committed memory by kind, walking its address space upward from zero with
// VirtualQueryEx. Thread stacks are found first: a system-wide thread snapshot is filtered to the
// process, NtQueryInformationThread gives each thread's TEB address, and the stack base read from
// that TEB locates the stack's allocation. A second walk builds each allocation's extent, so
// private allocations that touch a stack on either side can be counted separately. The final walk
// puts each committed region in one sum and keeps the remaining private allocations by base. The
// largest of these are returned for describeMemoryMap to print, with equal entries counted
// together.
constexpr double MB = 1024.0 * 1024.0;

// The head of NtQueryInformationThread's basic information: where the thread's TEB is.
struct ThreadBasics {
    // The fields before teb must keep the layout the system writes, because the query fills this
    // struct as a raw buffer of its size.
    LONG exitStatus;
    PVOID teb;
    CLIENT_ID clientId;
    KAFFINITY affinity;
    LONG priority;
    LONG basePriority;
};
using QueryThread = NTSTATUS(NTAPI*)(HANDLE, THREADINFOCLASS, PVOID, ULONG, PULONG);

// The allocation that holds a thread's stack: its TEB's stack limit lies in it.
const void* stackAllocationOf(HANDLE process, HANDLE thread, QueryThread query) {
    ThreadBasics basics{};
    // A nonzero NTSTATUS is a failure, and the thread then contributes no stack.
    if (query(thread, ThreadBasicInformation, &basics, sizeof basics, nullptr) != 0) {
        return nullptr;
    }
    NT_TIB tib{};
    SIZE_T read = 0;
    // The TEB begins with an NT_TIB, so reading that many bytes from the other process yields its
    // stack bounds. A short read counts as a failure.
    if (!ReadProcessMemory(process, basics.teb, &tib, sizeof tib, &read) || read != sizeof tib) {
        return nullptr;
    }
    MEMORY_BASIC_INFORMATION region{};
    // StackBase is one past the stack's highest byte, so the byte just below it lies inside the
    // stack. That region's AllocationBase covers the whole reservation, committed or not.
    if (VirtualQueryEx(process, static_cast<const char*>(tib.StackBase) - 1, &region,
                       sizeof region) != sizeof region) {
        return nullptr;
    }
    return region.AllocationBase;
}

// The stack allocations of the process's threads; counts the threads.
std::set<const void*> stackAllocations(HANDLE process, int& threads) {
    std::set<const void*> stacks;
    // Looked up by name in ntdll at run time. Without it, no stacks are found and threads stays 0.
    const auto query = reinterpret_cast<QueryThread>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
    // The thread snapshot lists the threads of every process, so each entry is checked against the
    // target's id below.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE || query == nullptr) {
        return stacks;
    }
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID != GetProcessId(process)) {
            continue;
        }
        // Threads are counted even when their stack cannot be read, so threads can exceed the
        // number of stacks found.
        ++threads;
        HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
        if (thread != nullptr) {
            if (const void* stack = stackAllocationOf(process, thread, query)) {
                stacks.insert(stack);
            }
            CloseHandle(thread);
        }
    }
    CloseHandle(snapshot);
    return stacks;
}

std::string protectionName(DWORD protection) {
    // Masking to the low byte drops modifier flags such as PAGE_GUARD, so a guarded read-write
    // region still reads rw. Base values not listed, such as write-copy, fall through to other.
    switch (protection & 0xFF) {
        case PAGE_READONLY:
            return "r";
        case PAGE_READWRITE:
            return "rw";
        case PAGE_EXECUTE_READ:
            return "rx";
        case PAGE_EXECUTE_READWRITE:
            return "rwx";
        case PAGE_NOACCESS:
            return "none";
        default:
            return "other";
    }
}

struct Allocation {
    const char* end = nullptr;  // one past its last region
    // Taken from the last region of the allocation that the walk saw.
    bool isPrivate = false;
};

// Every allocation of the process by its base: where it ends and whether it is private.
std::map<const void*, Allocation> allocationsOf(HANDLE process) {
    std::map<const void*, Allocation> allocations;
    MEMORY_BASIC_INFORMATION region{};
    // The walk starts at address zero and steps region by region until VirtualQueryEx fails past
    // the top of the address space.
    for (const char* at = nullptr;
         VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        // Free regions belong to no allocation, so they are left out of the map.
        if (region.State == MEM_FREE) {
            continue;
        }
        Allocation& allocation = allocations[region.AllocationBase];
        // The walk goes upward, so the last region written for a base sets the allocation's end.
        allocation.end = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        allocation.isPrivate = region.Type == MEM_PRIVATE;
    }
    return allocations;
}

// The private allocations that touch a stack allocation, just before or just after it.
std::set<const void*> blocksBesideStacks(HANDLE process, const std::set<const void*>& stacks) {
    const std::map<const void*, Allocation> allocations = allocationsOf(process);
    std::set<const void*> beside;
    // The map is ordered by base address. The allocation just before a stack is therefore its
    // predecessor, and the one just after is found by looking up the stack's end.
    for (auto it = allocations.begin(); it != allocations.end(); ++it) {
        if (stacks.count(it->first) == 0) {
            continue;
        }
        // Found only when some allocation begins exactly where the stack's allocation ends.
        // Another stack found there is not counted.
        const auto after = allocations.find(it->second.end);
        if (after != allocations.end() && after->second.isPrivate &&
            stacks.count(after->first) == 0) {
            beside.insert(after->first);
        }
        if (it != allocations.begin()) {
            const auto before = std::prev(it);
            // The predecessor qualifies only when it ends exactly at the stack's base, with no
            // free gap between them.
            if (before->second.end == it->first && before->second.isPrivate &&
                stacks.count(before->first) == 0) {
                beside.insert(before->first);
            }
        }
    }
    return beside;
}

}  // namespace

ProcessMemoryMap readProcessMemoryMap(HANDLE process, size_t largestCount) {
    ProcessMemoryMap map;
    // A null handle yields zero sums and no largest entries.
    if (process == nullptr) {
        return map;
    }
    const std::set<const void*> stacks = stackAllocations(process, map.threads);
    map.stackCount = static_cast<int>(stacks.size());
    const std::set<const void*> beside = blocksBesideStacks(process, stacks);
    std::map<const void*, PrivateAllocation> privateAllocations;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* at = nullptr;
         VirtualQueryEx(process, at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        // Reserved and free regions hold no committed memory, so they are skipped.
        if (region.State != MEM_COMMIT) {
            continue;
        }
        const double mb = static_cast<double>(region.RegionSize) / MB;
        // Image and mapped regions are classed by type before any stack lookup, so only private
        // regions can count as stack or beside-stack memory.
        if (region.Type == MEM_IMAGE) {
            map.imageMb += mb;
        } else if (region.Type == MEM_MAPPED) {
            map.mappedMb += mb;
        } else if (stacks.count(region.AllocationBase) != 0) {
            map.stacksMb += mb;
        } else if (beside.count(region.AllocationBase) != 0) {
            map.besideStacksMb += mb;
        } else {
            map.otherPrivateMb += mb;
            PrivateAllocation& allocation = privateAllocations[region.AllocationBase];
            // mb is still 0 only for the allocation's first committed region, so that region's
            // protection names the whole allocation.
            if (allocation.mb == 0.0) {
                allocation.protection = protectionName(region.Protect);
            }
            allocation.mb += mb;
        }
    }
    for (const auto& entry : privateAllocations) {
        map.largest.push_back(entry.second);
    }
    // Largest first. std::sort keeps no particular order among equal sizes.
    std::sort(map.largest.begin(), map.largest.end(),
              [](const PrivateAllocation& a, const PrivateAllocation& b) { return a.mb > b.mb; });
    // Truncates to largestCount, or keeps every entry when there are fewer.
    map.largest.resize(std::min(map.largest.size(), largestCount));
    return map;
}

std::string describeMemoryMap(const ProcessMemoryMap& map) {
    char text[320];
    // snprintf cuts short any line longer than the buffer.
    std::snprintf(text, sizeof text,
                  "%d threads; committed MB: image %.2f, mapped %.2f, thread stacks %.2f in %d, "
                  "beside the stacks %.2f, other private %.2f; largest other private:",
                  map.threads, map.imageMb, map.mappedMb, map.stacksMb, map.stackCount,
                  map.besideStacksMb, map.otherPrivateMb);
    std::string line = text;
    // Allocations of one size and protection are counted together.
    for (size_t i = 0; i < map.largest.size();) {
        size_t same = i + 1;
        while (same < map.largest.size() && map.largest[same].mb == map.largest[i].mb &&
               map.largest[same].protection == map.largest[i].protection) {
            ++same;
        }
        std::snprintf(text, sizeof text, " %zux %.2f %s", same - i, map.largest[i].mb,
                      map.largest[i].protection.c_str());
        line += text;
        i = same;
    }
    return line;
}
