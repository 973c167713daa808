// The record that tells the keyboard-hook library whom to ask about a keystroke: one per
// session, in a named file mapping that the installing program creates and only it (and SYSTEM)
// may write; every hooked application reads it. The layout is the same for the x86 and x64
// builds. Written by the installing thread of the main program; read on the thread of any hooked
// application that takes a keystroke.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// "Local\" names live in the creator's session, so each session has its own record.
inline constexpr wchar_t KEY_TARGET_MAPPING_LOCAL_NAME[] = L"Local\\CorvaneKeyHookTarget";
// The same object reached from an app container, whose "Local\" is a namespace of its own:
// "Session\<session id>\" followed by this.
inline constexpr wchar_t KEY_TARGET_MAPPING_BASE_NAME[] = L"CorvaneKeyHookTarget";

// Changes whenever the layout, or the question the record's window answers (WM_KEY_HOOK_QUERY),
// does: a reader never trusts a record it does not know.
inline constexpr uint32_t KEY_TARGET_LAYOUT = 0x4B480002u;
inline constexpr size_t KEY_TARGET_FOLDER_UNITS = 1024;

struct KeyTargetRecord {
    uint32_t layout = 0;
    // Odd while the installer rewrites the record; a reader that sees it change retries.
    uint32_t sequence = 0;
    uint32_t processId = 0;
    // The thread that installed the hook: the hook lives exactly as long as that thread.
    uint32_t threadId = 0;
    uint32_t sessionId = 0;
    uint32_t folderLength = 0;  // UTF-16 units used in installerFolder
    // The window that answers the questions; 0 while no hook is installed.
    uint64_t window = 0;
    // The folder of the installing program, up to and including its last backslash.
    uint16_t installerFolder[KEY_TARGET_FOLDER_UNITS] = {};
};
static_assert(sizeof(KeyTargetRecord) == 32 + 2 * KEY_TARGET_FOLDER_UNITS,
              "the same layout for both builds");

// The size of the mapping: whole pages.
inline constexpr uint32_t KEY_TARGET_MAPPING_BYTES = 4096;
static_assert(sizeof(KeyTargetRecord) <= KEY_TARGET_MAPPING_BYTES, "the record fits");

// Writes the record into the shared view (the installer's only). The window goes in last.
void publishKeyTarget(KeyTargetRecord* shared, const KeyTargetRecord& fresh);
// Clears the window: no hook of this record asks any more.
void withdrawKeyTarget(KeyTargetRecord* shared);
// A consistent copy of the shared record, or nothing while the installer keeps rewriting it.
std::optional<KeyTargetRecord> readKeyTarget(const KeyTargetRecord* shared);
