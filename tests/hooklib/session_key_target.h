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

// The record through the installing program's own handle, the only one not SYSTEM's that may
// write it: found among this process's handles, for a test process that installed the hook.
// Nothing when none maps the published record. Unmap the view with UnmapViewOfFile.
inline KeyTargetRecord* writableRecordOfThisProcess() {
    const std::optional<KeyTargetRecord> published = sessionRecord();
    if (!published) {
        return nullptr;
    }
    for (uintptr_t value = 4; value < 0x10000; value += 4) {
        HANDLE handle = reinterpret_cast<HANDLE>(value);
        DWORD flags = 0;
        if (!GetHandleInformation(handle, &flags)) {
            continue;
        }
        // Fails for anything but a mapping this handle may write.
        auto* record = static_cast<KeyTargetRecord*>(
            MapViewOfFile(handle, FILE_MAP_WRITE, 0, 0, sizeof(KeyTargetRecord)));
        if (record == nullptr) {
            continue;
        }
        if (record->layout == published->layout && record->processId == published->processId &&
            record->window == published->window && record->sessionId == published->sessionId) {
            return record;
        }
        UnmapViewOfFile(record);
    }
    return nullptr;
}

inline HWND windowOf(const KeyTargetRecord& record) {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(record.window));
}

}  // namespace keytarget
