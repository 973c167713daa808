// Whether the keyboard-hook library asks about a keystroke, and whom: decided from the session's
// record (key_target_record.h), who created the mapping that holds it, the caller's session and
// the owner of the window the record names. The hook never opens the installer's process: a
// program that runs as SYSTEM (under the launcher service) or elevated refuses that to the
// user's applications. Thread of any hooked application that takes a keystroke.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hooklib/key_target_record.h"
#include "support/windows_values.h"

// The owner of the mapping object, as the system recorded it at creation. A process can only
// make itself, or a group it may name as owner, the owner of what it creates.
enum class MappingOwner {
    LocalSystem,
    Administrators,
    // The caller's own user, or the owner the caller's token gives what it creates.
    CallerAccount,
    Other,
    Unreadable,
};

struct KeyTargetFacts {
    // The session's mapping could be opened and read.
    bool mappingFound = false;
    MappingOwner owner = MappingOwner::Unreadable;
    // The mapping's integrity label; an object without one counts as medium.
    uint32_t labelIntegrity = INTEGRITY_MEDIUM;
    // A consistent copy of the record, or nothing while it was being rewritten.
    std::optional<KeyTargetRecord> record;
    // The record's installer folder is the library's own folder (compared as the system
    // compares paths).
    bool installerBesideLibrary = false;
    uint32_t callerSession = 0;
    // The process that owns the record's window now; 0 when it is no window.
    uint32_t windowProcess = 0;
};

enum class KeyTargetVerdict {
    Ask,
    NoMapping,
    // Created by an account the caller cannot trust, or at low integrity: a squatted name.
    UntrustedCreator,
    Unreadable,
    UnknownLayout,
    NoHookInstalled,
    OtherSession,
    // The installer runs from another folder than this library: not the program beside it.
    OtherProgram,
    // The window is gone or belongs to another process now: its installer ended.
    StaleWindow,
};

struct KeyTargetDecision {
    KeyTargetVerdict verdict = KeyTargetVerdict::NoMapping;
    uint64_t window = 0;  // whom to ask, when the verdict is Ask
};

// Whoever created the mapping decides whom every application asks, so only an account at least
// as trusted as the caller's own counts, and never one at low integrity.
bool mappingCreatorTrusted(MappingOwner owner, uint32_t labelIntegrity);

KeyTargetDecision decideKeyTarget(const KeyTargetFacts& facts);

// An existing record found when the installing program creates the session's record: one the
// program itself could have made, left by a program that has ended, is taken over; one still
// in use is tried again later; one made by anybody else is never written to.
struct ExistingKeyTargetFacts {
    // The record's owner, seen with the installing program's own token: CallerAccount is its
    // user or the owner its objects get.
    MappingOwner owner = MappingOwner::Unreadable;
    uint32_t labelIntegrity = INTEGRITY_MEDIUM;
    // The installing program's own integrity level.
    uint32_t installerIntegrity = INTEGRITY_MEDIUM;
    // The process the record names has ended, or is the installing program itself, which let
    // its earlier record go (a reader still held it).
    bool namedProcessEnded = false;
    // The installing program could open the record for writing.
    bool writable = false;
};

enum class ExistingKeyTargetStep {
    TakeOver,
    TryLater,
    Refuse,
};

ExistingKeyTargetStep decideExistingKeyTarget(const ExistingKeyTargetFacts& facts);

// The mapping's security descriptor, in the system's descriptor language, for a creator at the
// given integrity level. Only SYSTEM may open it for writing: an entry for the creator's own
// account would admit every other process of that account, elevated or not. The creating
// handle keeps its own access. The OWNER RIGHTS entry takes the owner's implicit right to
// rewrite the access list away. Everyone may read, app containers included. The label is the
// creator's own level with no-write-up, so no process below it writes whatever its account.
std::wstring keyTargetMappingSddl(uint32_t creatorIntegrity);
