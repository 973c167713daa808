// The names of the new copies a save writes beside its target file, and which copies left
// there are stale: their writer is gone, so nobody will finish or remove them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// "<target>.<process id>-<serial>.tmp", the serial in hexadecimal digits. A serial nobody can
// foresee keeps copies planted beside the target from taking every name a save would try.
std::wstring newCopyName(const std::wstring& target, uint32_t processId, uint64_t serial);

// The id of the process that wrote the copy named `fileName` beside the target named
// `targetName` (both without folder; letter case aside), or nothing when it is no such copy.
std::optional<uint32_t> copyWriter(const std::wstring& targetName, const std::wstring& fileName);

// The copies among `fileNames` whose writer is gone: those of processes that no longer run, and
// those of this process, which asks only while none of its own saves of the target is under
// way (a copy of its id is then left by an earlier process that had the same id).
std::vector<std::wstring> staleCopies(const std::wstring& targetName,
                                      const std::vector<std::wstring>& fileNames,
                                      uint32_t ownProcessId,
                                      const std::function<bool(uint32_t)>& processRunning);
