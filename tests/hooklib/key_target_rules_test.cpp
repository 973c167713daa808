// Whom the keyboard-hook library asks about a keystroke, from the session's record, who created
// it, the caller's session and the owner of the window it names: the cases a real Windows desk
// meets (the program as SYSTEM or elevated, another session, a killed or ended program, a name
// another program took first), none of which a single-user Wine shows.
#include "hooklib/key_target_rules.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t PROGRAM = 4242;
constexpr uint32_t OTHER_PROCESS = 777;
constexpr uint32_t SESSION = 2;
constexpr uint64_t KEYBOARD_WINDOW = 0x1A2B4;

// The record a running program publishes in session 2.
KeyTargetRecord programRecord() {
    KeyTargetRecord record;
    record.layout = KEY_TARGET_LAYOUT;
    record.processId = PROGRAM;
    record.threadId = 99;
    record.sessionId = SESSION;
    record.window = KEYBOARD_WINDOW;
    return record;
}

// A hooked application of session 2 that finds the program's record, made by the program
// running as SYSTEM under the launcher service, with the program's window alive.
KeyTargetFacts serviceModeFacts() {
    KeyTargetFacts facts;
    facts.mappingFound = true;
    facts.owner = MappingOwner::LocalSystem;
    facts.labelIntegrity = INTEGRITY_MEDIUM;
    facts.record = programRecord();
    facts.installerBesideLibrary = true;
    facts.callerSession = SESSION;
    facts.windowProcess = PROGRAM;
    return facts;
}

struct Case {
    const char* name;
    KeyTargetFacts facts;
    KeyTargetVerdict verdict;
};

template <typename Change>
KeyTargetFacts changed(Change change) {
    KeyTargetFacts facts = serviceModeFacts();
    change(facts);
    return facts;
}

KeyTargetRecord recordWith(void (*change)(KeyTargetRecord&)) {
    KeyTargetRecord record = programRecord();
    change(record);
    return record;
}

TEST(KeyTargetDecision, AsksOnlyTheLiveProgramOfTheCallersSession) {
    const Case cases[] = {
        {.name = "service mode: the program runs as SYSTEM, the application as the user",
         .facts = serviceModeFacts(),
         .verdict = KeyTargetVerdict::Ask},
        {.name = "an elevated copy: its objects belong to the administrators",
         .facts = changed([](KeyTargetFacts& f) { f.owner = MappingOwner::Administrators; }),
         .verdict = KeyTargetVerdict::Ask},
        {.name = "a portable copy of the caller's own account",
         .facts = changed([](KeyTargetFacts& f) { f.owner = MappingOwner::CallerAccount; }),
         .verdict = KeyTargetVerdict::Ask},
        {.name = "no program runs in this session",
         .facts = changed([](KeyTargetFacts& f) {
             f = KeyTargetFacts{};
             f.callerSession = SESSION;
         }),
         .verdict = KeyTargetVerdict::NoMapping},
        {.name = "the program removed its hook",
         .facts = changed([](KeyTargetFacts& f) {
             f.record = recordWith([](KeyTargetRecord& r) { r.window = 0; });
         }),
         .verdict = KeyTargetVerdict::NoHookInstalled},
        {.name = "a record of another session (the program of a switched-away user)",
         .facts = changed([](KeyTargetFacts& f) {
             f.record = recordWith([](KeyTargetRecord& r) { r.sessionId = SESSION + 1; });
         }),
         .verdict = KeyTargetVerdict::OtherSession},
        {.name = "a killed program: its window is gone",
         .facts = changed([](KeyTargetFacts& f) { f.windowProcess = 0; }),
         .verdict = KeyTargetVerdict::StaleWindow},
        {.name = "a stale window: the handle now names another process's window",
         .facts = changed([](KeyTargetFacts& f) { f.windowProcess = OTHER_PROCESS; }),
         .verdict = KeyTargetVerdict::StaleWindow},
        {.name = "a squatted name: another user's process made the record first",
         .facts = changed([](KeyTargetFacts& f) { f.owner = MappingOwner::Other; }),
         .verdict = KeyTargetVerdict::UntrustedCreator},
        {.name = "a squatted name: a low-integrity process of the user made it first",
         .facts = changed([](KeyTargetFacts& f) {
             f.owner = MappingOwner::CallerAccount;
             f.labelIntegrity = INTEGRITY_LOW;
         }),
         .verdict = KeyTargetVerdict::UntrustedCreator},
        {.name = "a squatter whose record names its own live window",
         .facts = changed([](KeyTargetFacts& f) {
             f.owner = MappingOwner::Other;
             f.record = recordWith([](KeyTargetRecord& r) { r.processId = OTHER_PROCESS; });
             f.windowProcess = OTHER_PROCESS;
         }),
         .verdict = KeyTargetVerdict::UntrustedCreator},
        {.name = "the mapping's creator cannot be read",
         .facts = changed([](KeyTargetFacts& f) { f.owner = MappingOwner::Unreadable; }),
         .verdict = KeyTargetVerdict::UntrustedCreator},
        {.name = "a program in another folder than this library",
         .facts = changed([](KeyTargetFacts& f) { f.installerBesideLibrary = false; }),
         .verdict = KeyTargetVerdict::OtherProgram},
        {.name = "a record of another layout",
         .facts = changed([](KeyTargetFacts& f) {
             f.record = recordWith([](KeyTargetRecord& r) { r.layout = KEY_TARGET_LAYOUT + 1; });
         }),
         .verdict = KeyTargetVerdict::UnknownLayout},
        {.name = "a record being rewritten at every look",
         .facts = changed([](KeyTargetFacts& f) { f.record.reset(); }),
         .verdict = KeyTargetVerdict::Unreadable},
    };
    for (const Case& c : cases) {
        const KeyTargetDecision decision = decideKeyTarget(c.facts);
        EXPECT_EQ(decision.verdict, c.verdict) << c.name;
        EXPECT_EQ(decision.window, c.verdict == KeyTargetVerdict::Ask ? KEYBOARD_WINDOW : 0u)
            << c.name;
    }
}

TEST(KeyTargetDecision, OnlyAnAccountAtLeastAsTrustedAsTheCallerAndNotLowMayCreateTheRecord) {
    struct Row {
        MappingOwner owner;
        uint32_t label;
        bool trusted;
    };
    const Row rows[] = {
        {.owner = MappingOwner::LocalSystem, .label = INTEGRITY_MEDIUM, .trusted = true},
        {.owner = MappingOwner::LocalSystem, .label = INTEGRITY_SYSTEM, .trusted = true},
        {.owner = MappingOwner::Administrators, .label = INTEGRITY_HIGH, .trusted = true},
        {.owner = MappingOwner::CallerAccount, .label = INTEGRITY_MEDIUM, .trusted = true},
        {.owner = MappingOwner::CallerAccount, .label = INTEGRITY_LOW, .trusted = false},
        {.owner = MappingOwner::CallerAccount, .label = INTEGRITY_UNTRUSTED, .trusted = false},
        {.owner = MappingOwner::Other, .label = INTEGRITY_HIGH, .trusted = false},
        {.owner = MappingOwner::Unreadable, .label = INTEGRITY_MEDIUM, .trusted = false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(mappingCreatorTrusted(row.owner, row.label), row.trusted)
            << static_cast<int>(row.owner) << " at " << row.label;
    }
}

// An access-list entry of the descriptor language: type;flags;rights;;;account.
struct Entry {
    std::wstring type;
    std::vector<std::wstring> rights;
    std::wstring account;
};

std::vector<std::wstring> split(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    std::wstringstream stream(text);
    for (std::wstring part; std::getline(stream, part, separator);) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// The entries of one list ("D:" or "S:") of a descriptor: its flags, then "(...)" each.
std::vector<Entry> entriesOf(const std::wstring& sddl, const std::wstring& list,
                             std::wstring& flags) {
    std::vector<Entry> entries;
    const size_t start = sddl.find(list);
    if (start == std::wstring::npos) {
        return entries;
    }
    size_t at = start + list.size();
    flags = sddl.substr(at, sddl.find(L'(', at) - at);
    at += flags.size();
    while (at < sddl.size() && sddl[at] == L'(') {
        const size_t end = sddl.find(L')', at);
        const std::vector<std::wstring> fields = split(sddl.substr(at + 1, end - at - 1), L';');
        Entry entry{fields.at(0), {}, fields.at(5)};
        // Rights are two-letter names ("GA", "GR", "NW", ...) or one number.
        const std::wstring& rights = fields.at(2);
        for (size_t i = 0; i < rights.size();) {
            const size_t length = rights.compare(i, 2, L"0x") == 0 ? rights.size() - i : 2;
            entry.rights.push_back(rights.substr(i, length));
            i += length;
        }
        entries.push_back(entry);
        at = end + 1;
    }
    return entries;
}

bool readOnly(const std::vector<std::wstring>& rights) {
    for (const std::wstring& right : rights) {
        if (right != L"GR" && right != L"GX" && right != L"RC") {
            return false;
        }
    }
    return !rights.empty();
}

const Entry* entryFor(const std::vector<Entry>& entries, const std::wstring& account) {
    for (const Entry& entry : entries) {
        if (entry.account == account) {
            return &entry;
        }
    }
    return nullptr;
}

TEST(KeyTargetMappingSecurity,
     OnlySystemWritesTheOwnerCannotRewriteTheListAndTheLabelIsTheCreators) {
    struct Creator {
        const char* name;
        uint32_t integrity;
        const wchar_t* label;
    };
    const Creator creators[] = {
        {.name = "service mode: SYSTEM", .integrity = INTEGRITY_SYSTEM, .label = L"SI"},
        {.name = "a plain copy, elevated", .integrity = INTEGRITY_HIGH, .label = L"HI"},
        {.name = "a portable copy of a medium user", .integrity = INTEGRITY_MEDIUM, .label = L"ME"},
        {.name = "medium with UI access", .integrity = INTEGRITY_MEDIUM + 0x100, .label = L"ME"},
    };
    for (const Creator& creator : creators) {
        const std::wstring sddl = keyTargetMappingSddl(creator.integrity);
        std::wstring daclFlags;
        const std::vector<Entry> dacl = entriesOf(sddl, L"D:", daclFlags);
        EXPECT_EQ(daclFlags, L"P") << creator.name;  // nothing inherited adds to it
        for (const Entry& entry : dacl) {
            EXPECT_TRUE(entry.type == L"A" || entry.type == L"D") << creator.name;
            if (entry.type == L"A" && entry.account != L"SY") {
                EXPECT_TRUE(readOnly(entry.rights))
                    << creator.name << ": "
                    << std::string(entry.account.begin(), entry.account.end());
            }
        }
        const Entry* ownerRights = entryFor(dacl, L"S-1-3-4");
        ASSERT_NE(ownerRights, nullptr) << creator.name;
        EXPECT_TRUE(readOnly(ownerRights->rights)) << creator.name;
        for (const wchar_t* reader : {L"WD", L"S-1-15-2-1"}) {  // everyone; app containers
            const Entry* entry = entryFor(dacl, reader);
            ASSERT_NE(entry, nullptr) << creator.name;
            EXPECT_EQ(entry->rights, std::vector<std::wstring>{L"GR"}) << creator.name;
        }
        const Entry* system = entryFor(dacl, L"SY");
        ASSERT_NE(system, nullptr) << creator.name;

        std::wstring saclFlags;
        const std::vector<Entry> sacl = entriesOf(sddl, L"S:", saclFlags);
        ASSERT_EQ(sacl.size(), 1u) << creator.name;
        EXPECT_EQ(sacl[0].type, L"ML") << creator.name;
        EXPECT_EQ(sacl[0].rights, std::vector<std::wstring>{L"NW"}) << creator.name;
        EXPECT_EQ(sacl[0].account, creator.label) << creator.name;
    }
}

TEST(ExistingKeyTarget, OnlyTheProgramsOwnRecordOfAnEndedCopyIsTakenOver) {
    struct Row {
        const char* name;
        ExistingKeyTargetFacts facts;
        ExistingKeyTargetStep step;
    };
    // An elevated program finds the record of an elevated copy that was killed.
    const ExistingKeyTargetFacts endedOwn{.owner = MappingOwner::CallerAccount,
                                          .labelIntegrity = INTEGRITY_HIGH,
                                          .installerIntegrity = INTEGRITY_HIGH,
                                          .namedProcessEnded = true,
                                          .writable = true};
    auto with = [&endedOwn](void (*change)(ExistingKeyTargetFacts&)) {
        ExistingKeyTargetFacts facts = endedOwn;
        change(facts);
        return facts;
    };
    const Row rows[] = {
        {.name = "own account, the copy ended",
         .facts = endedOwn,
         .step = ExistingKeyTargetStep::TakeOver},
        {.name = "SYSTEM's record at System level, the copy ended",
         .facts = with([](ExistingKeyTargetFacts& f) {
             f.owner = MappingOwner::LocalSystem;
             f.labelIntegrity = INTEGRITY_SYSTEM;
             f.installerIntegrity = INTEGRITY_SYSTEM;
         }),
         .step = ExistingKeyTargetStep::TakeOver},
        {.name = "own account, the copy still runs",
         .facts = with([](ExistingKeyTargetFacts& f) { f.namedProcessEnded = false; }),
         .step = ExistingKeyTargetStep::TryLater},
        {.name = "own account, the copy ended, but the record cannot be opened for writing",
         .facts = with([](ExistingKeyTargetFacts& f) { f.writable = false; }),
         .step = ExistingKeyTargetStep::TryLater},
        {.name = "another account's record",
         .facts = with([](ExistingKeyTargetFacts& f) { f.owner = MappingOwner::Other; }),
         .step = ExistingKeyTargetStep::Refuse},
        {.name = "the administrators' record, seen by a medium program",
         .facts = with([](ExistingKeyTargetFacts& f) {
             f.owner = MappingOwner::Administrators;
             f.labelIntegrity = INTEGRITY_MEDIUM;
             f.installerIntegrity = INTEGRITY_MEDIUM;
         }),
         .step = ExistingKeyTargetStep::Refuse},
        {.name = "own account, labelled below the program (a medium process made it)",
         .facts = with([](ExistingKeyTargetFacts& f) { f.labelIntegrity = INTEGRITY_MEDIUM; }),
         .step = ExistingKeyTargetStep::Refuse},
        {.name = "own account, labelled low, the copy still runs",
         .facts = with([](ExistingKeyTargetFacts& f) {
             f.labelIntegrity = INTEGRITY_LOW;
             f.namedProcessEnded = false;
         }),
         .step = ExistingKeyTargetStep::Refuse},
        {.name = "a medium program finds a record labelled above it",
         .facts = with([](ExistingKeyTargetFacts& f) { f.installerIntegrity = INTEGRITY_MEDIUM; }),
         .step = ExistingKeyTargetStep::TakeOver},
        {.name = "the owner cannot be read",
         .facts = with([](ExistingKeyTargetFacts& f) { f.owner = MappingOwner::Unreadable; }),
         .step = ExistingKeyTargetStep::Refuse},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(decideExistingKeyTarget(row.facts), row.step) << row.name;
    }
}

}  // namespace
