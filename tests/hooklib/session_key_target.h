// The session's keyboard-hook record as any process can read it: opened by name, read-only, the
// way the hook in each application finds whom to ask.
#pragma once

#include <windows.h>

#include <cstring>
#include <optional>

#include "hooklib/key_target_record.h"

namespace keytarget {

// The record, or nothing when no program of this session has made it.
inline std::optional<KeyTargetRecord> sessionRecord() {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, KEY_TARGET_MAPPING_LOCAL_NAME);
    if (mapping == nullptr) {
        return std::nullopt;
    }
    std::optional<KeyTargetRecord> record;
    if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(KeyTargetRecord))) {
        record.emplace();
        std::memcpy(static_cast<void*>(&*record), view, sizeof(KeyTargetRecord));
        UnmapViewOfFile(view);
    }
    CloseHandle(mapping);
    return record;
}

inline HWND windowOf(const KeyTargetRecord& record) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(record.window));
}

}  // namespace keytarget
