// What the test process holds: GDI objects, kernel handles and threads, for the tests that
// repeat an action many times and check that nothing is left behind. Under Wine the system's
// own counters (GetGuiResources, GetProcessHandleCount) read 0, so the counts come from the
// process's GDI handle table and the system's handle list there.
#pragma once

#include <windows.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdint>
#include <vector>

namespace wintest {

// One entry of the GDI handle table the system maps into every process (its address is in the
// process environment block); an entry in use has a nonzero type.
struct GdiTableEntry {
    uint64_t object;
    uint16_t ownerProcess;
    uint16_t lock;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t user;
};
constexpr size_t GDI_TABLE_ENTRIES = 0x10000;
constexpr size_t PEB_GDI_TABLE_OFFSET = sizeof(void*) == 8 ? 0xF8 : 0x94;

inline DWORD gdiObjectsOfThisProcess() {
    const DWORD reported = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (reported != 0) {
        return reported;
    }
    using Query = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (query == nullptr ||
        query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0) {
        return 0;
    }
    const auto* peb = reinterpret_cast<const uint8_t*>(basic.PebBaseAddress);
    const auto* table = *reinterpret_cast<const GdiTableEntry* const*>(peb + PEB_GDI_TABLE_OFFSET);
    DWORD count = 0;
    for (size_t i = 0; table != nullptr && i < GDI_TABLE_ENTRIES; ++i) {
        count += table[i].type != 0 ? 1 : 0;
    }
    return count;
}

// The system's list of open handles (SystemExtendedHandleInformation).
struct HandleListEntry {
    void* object;
    ULONG_PTR process;
    ULONG_PTR handle;
    ULONG access;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
struct HandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleListEntry entries[1];
};
constexpr ULONG SYSTEM_EXTENDED_HANDLE_INFORMATION = 64;
constexpr NTSTATUS STATUS_BUFFER_TOO_SMALL = static_cast<NTSTATUS>(0xC0000004L);

inline DWORD handlesOfThisProcess() {
    DWORD reported = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &reported) && reported != 0) {
        return reported;
    }
    using Query = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    std::vector<char> buffer(1 << 20);
    ULONG length = 0;
    NTSTATUS status = STATUS_BUFFER_TOO_SMALL;
    while (query != nullptr && buffer.size() < (1u << 28) &&
           (status = query(SYSTEM_EXTENDED_HANDLE_INFORMATION, buffer.data(),
                           static_cast<ULONG>(buffer.size()), &length)) ==
               STATUS_BUFFER_TOO_SMALL) {
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) {
        return 0;
    }
    const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
    DWORD count = 0;
    for (ULONG_PTR i = 0; i < list->count; ++i) {
        count += list->entries[i].process == GetCurrentProcessId() ? 1 : 0;
    }
    return count;
}

inline int threadsOfThisProcess() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }
    CloseHandle(snapshot);
    return count;
}

}  // namespace wintest
