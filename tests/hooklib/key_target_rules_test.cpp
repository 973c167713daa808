// Whom the keyboard-hook library asks about a keystroke, from the session's record, who created
// it, the caller's session and the owner of the window it names: the cases a real Windows desk
// meets (the program as SYSTEM or elevated, another session, a killed or ended program, a name
// another program took first), none of which a single-user Wine shows.
#include "hooklib/key_target_rules.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(KeyTargetMappingSecurity, OnlySystemAndTheCreatorWriteEveryoneReadsLowCannotWrite) {
    EXPECT_EQ(keyTargetMappingSddl(L"S-1-5-21-1-2-3-1001"),
              L"D:P(A;;GA;;;SY)(A;;GA;;;S-1-5-21-1-2-3-1001)(A;;GR;;;WD)(A;;GR;;;S-1-15-2-1)"
              L"S:(ML;;NW;;;ME)");
}

}  // namespace
