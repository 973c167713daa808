// Whom the keyboard-hook library asks; see key_target_rules.h. Any hooked application's thread.
#include "hooklib/key_target_rules.h"

// The integrity check runs before the owner check, so even a SYSTEM-owned mapping labelled below
// medium is refused. The final return covers owner values outside the enum.
bool mappingCreatorTrusted(MappingOwner owner, uint32_t labelIntegrity) {
    if (labelIntegrity < INTEGRITY_MEDIUM) {
        return false;
    }
    switch (owner) {
        case MappingOwner::LocalSystem:
        case MappingOwner::Administrators:
        case MappingOwner::CallerAccount:
            return true;
        case MappingOwner::Other:
        case MappingOwner::Unreadable:
            return false;
    }
    return false;
}

// The checks run in a fixed order, and the first one that fails decides the verdict, with window
// 0. For example, a record with window 0 from another session yields NoHookInstalled, not
// OtherSession. A nonzero window is returned only with Ask.
KeyTargetDecision decideKeyTarget(const KeyTargetFacts& facts) {
    auto refuse = [](KeyTargetVerdict verdict) { return KeyTargetDecision{verdict, 0}; };
    if (!facts.mappingFound) {
        return refuse(KeyTargetVerdict::NoMapping);
    }
    if (!mappingCreatorTrusted(facts.owner, facts.labelIntegrity)) {
        return refuse(KeyTargetVerdict::UntrustedCreator);
    }
    if (!facts.record) {
        return refuse(KeyTargetVerdict::Unreadable);
    }
    const KeyTargetRecord& record = *facts.record;
    if (record.layout != KEY_TARGET_LAYOUT) {
        return refuse(KeyTargetVerdict::UnknownLayout);
    }
    if (record.window == 0 || record.processId == 0) {
        return refuse(KeyTargetVerdict::NoHookInstalled);
    }
    if (record.sessionId != facts.callerSession) {
        return refuse(KeyTargetVerdict::OtherSession);
    }
    if (!facts.installerBesideLibrary) {
        return refuse(KeyTargetVerdict::OtherProgram);
    }
    // A windowProcess of 0 means the handle is no longer a window. A different process means the
    // handle now belongs to someone else.
    if (facts.windowProcess == 0 || facts.windowProcess != record.processId) {
        return refuse(KeyTargetVerdict::StaleWindow);
    }
    return KeyTargetDecision{KeyTargetVerdict::Ask, record.window};
}

// This is stricter than mappingCreatorTrusted: Administrators is not accepted, and the label must
// reach the installer's own level. Refuse is checked first, so a foreign record is never retried
// even after its process ends.
ExistingKeyTargetStep decideExistingKeyTarget(const ExistingKeyTargetFacts& facts) {
    const bool ownOrSystem =
        facts.owner == MappingOwner::LocalSystem || facts.owner == MappingOwner::CallerAccount;
    if (!ownOrSystem || facts.labelIntegrity < facts.installerIntegrity) {
        return ExistingKeyTargetStep::Refuse;
    }
    if (!facts.namedProcessEnded || !facts.writable) {
        return ExistingKeyTargetStep::TryLater;
    }
    return ExistingKeyTargetStep::TakeOver;
}

namespace {

// The thresholds are tested from highest down, so any level between medium and high maps to "ME".
const wchar_t* labelOfIntegrity(uint32_t integrity) {
    if (integrity >= INTEGRITY_SYSTEM) {
        return L"SI";
    }
    if (integrity >= INTEGRITY_HIGH) {
        return L"HI";
    }
    return integrity >= INTEGRITY_MEDIUM ? L"ME" : L"LW";
}

}  // namespace

// The label is appended last. For a high-integrity creator, the descriptor ends in
// "S:(ML;;NW;;;HI)".
std::wstring keyTargetMappingSddl(uint32_t creatorIntegrity) {
    // S-1-3-4: OWNER RIGHTS; S-1-15-2-1: all application packages.
    return std::wstring(
               L"D:P(A;;GA;;;SY)(A;;GR;;;S-1-3-4)(A;;GR;;;WD)(A;;GR;;;S-1-15-2-1)"
               L"S:(ML;;NW;;;") +
           labelOfIntegrity(creatorIntegrity) + L")";
}
