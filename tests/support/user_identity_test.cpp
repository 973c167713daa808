#include "support/user_identity.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace {

// A registry and environment held in maps; keys are "root|key|value".
class FakeIdentitySource : public IdentitySource {
  public:
    std::map<std::wstring, std::wstring> texts;
    std::map<std::wstring, RegistryDword> dwords;
    std::map<std::wstring, std::wstring> env;

    static std::wstring id(RegistryRoot root, const std::wstring& key, const std::wstring& value) {
        return std::to_wstring(static_cast<int>(root)) + L"|" + key + L"|" + value;
    }
    bool readRegistryText(RegistryRoot root, const std::wstring& key, const std::wstring& value,
                          std::wstring& out) override {
        auto it = texts.find(id(root, key, value));
        if (it == texts.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    RegistryDword readRegistryDword(RegistryRoot root, const std::wstring& key,
                                    const std::wstring& value) override {
        auto it = dwords.find(id(root, key, value));
        return it == dwords.end() ? RegistryDword{} : it->second;
    }
    std::wstring environment(const std::wstring& name) override { return env[name]; }
    std::wstring sessionUserRoamingFolder() override {
        ++sessionUserAsked;
        return sessionUserFolder;
    }
    std::wstring sessionUserFolder;  // empty: no session user, or the shell could not tell
    int sessionUserAsked = 0;
};

const std::wstring SID = L"S-1-5-21-0-0-0-1000";
const std::wstring PROFILE_KEY =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + SID;
const std::wstring SHELL_KEY =
    SID + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

TEST(SidFromArguments, TakesTheFirstArgumentThatStartsWithTheSwitch) {
    using Args = std::vector<std::wstring>;
    EXPECT_EQ(sidFromArguments({L"C:\\Corvane.exe", L"/sid=S-1-5-1", L"/sid=S-1-5-2"}), L"S-1-5-1");
    EXPECT_EQ(sidFromArguments(Args{L"x/sid=S-1-5-1"}), L"");
    EXPECT_EQ(sidFromArguments(Args{L"/SID=S-1-5-1"}), L"");
    EXPECT_EQ(sidFromArguments(Args{L"/sid="}), L"");
    EXPECT_EQ(sidFromArguments(Args{}), L"");
    EXPECT_EQ(sidFromArguments(Args{L"/sid=anything at all"}), L"anything at all");
}

TEST(IsWellFormedSid, AcceptsOnlyDigitGroupsAfterTheRevision) {
    const std::vector<std::tuple<std::wstring, bool>> cases = {
        {L"S-1-5-21-0-0-0-1000", true},
        {L"S-1-5-18", true},
        {L"S-1-5", true},
        {L"S-1-", false},
        {L"S-1", false},
        {L"", false},
        {L"s-1-5-18", false},
        {L"S-1-5--18", false},
        {L"S-1-5-18-", false},
        {L"S-1-5-18\\..\\x", false},
        {L"S-2-5-18", false},
        {L"S-1-5-1a", false},
    };
    for (const auto& [sid, expected] : cases) {
        EXPECT_EQ(isWellFormedSid(sid), expected) << std::string(sid.begin(), sid.end());
    }
}

TEST(ExpandUserProfile, ReplacesEveryOccurrenceOnce) {
    EXPECT_EQ(ExpandUserProfile(L"%USERPROFILE%\\AppData\\Roaming", L"C:\\users\\ann"),
              L"C:\\users\\ann\\AppData\\Roaming");
    EXPECT_EQ(ExpandUserProfile(L"%USERPROFILE%;%USERPROFILE%", L"P"), L"P;P");
    // Inserted text is not expanded again.
    EXPECT_EQ(ExpandUserProfile(L"%USERPROFILE%", L"%USERPROFILE%x"), L"%USERPROFILE%x");
    EXPECT_EQ(ExpandUserProfile(L"%HOMESHARE%\\Roaming", L"P"), L"%HOMESHARE%\\Roaming");
    EXPECT_EQ(ExpandUserProfile(L"%userprofile%", L"P"), L"%userprofile%");
}

TEST(RegistryTextFromData, EndsAtTheFirstNulOrTheData) {
    const wchar_t withNul[] = {L'a', L'b', L'\0', L'c'};
    EXPECT_EQ(registryTextFromData(withNul, 4), L"ab");
    const wchar_t withoutNul[] = {L'a', L'b', L'c'};
    EXPECT_EQ(registryTextFromData(withoutNul, 3), L"abc");
    EXPECT_EQ(registryTextFromData(withoutNul, 0), L"");
}

TEST(RoamingAppData, FallbackChain) {
    FakeIdentitySource source;
    source.env[L"APPDATA"] = L"C:\\users\\svc\\AppData\\Roaming";

    // No SID: the process's own folder.
    EXPECT_EQ(roamingAppDataFor(source, L"", false), L"C:\\users\\svc\\AppData\\Roaming");
    // A SID without a profile: the process's folder too.
    EXPECT_EQ(roamingAppDataFromSid(source, SID), L"");
    EXPECT_EQ(roamingAppDataFor(source, SID, false), L"C:\\users\\svc\\AppData\\Roaming");

    // Profile known, hive not loaded: the standard layout under the profile.
    source.texts[FakeIdentitySource::id(RegistryRoot::LocalMachine, PROFILE_KEY,
                                        L"ProfileImagePath")] = L"C:\\users\\ann";
    EXPECT_EQ(roamingAppDataFor(source, SID, false), L"C:\\users\\ann\\AppData\\Roaming");

    // Hive loaded: its AppData value, with %USERPROFILE% expanded.
    source.texts[FakeIdentitySource::id(RegistryRoot::Users, SHELL_KEY, L"AppData")] =
        L"%USERPROFILE%\\Roam";
    EXPECT_EQ(roamingAppDataFor(source, SID, false), L"C:\\users\\ann\\Roam");

    // Nothing at all: empty, callers use relative paths.
    FakeIdentitySource empty;
    EXPECT_EQ(roamingAppDataFor(empty, SID, false), L"");
}

// Which folder each way of running uses, by what the session user's token gives.
TEST(RoamingAppData, ServiceModeTakesTheSessionUsersFolderFirst) {
    const std::wstring redirected = L"\\\\files\\home\\ann\\AppData\\Roaming";
    const std::wstring fromRegistry = L"C:\\users\\ann\\Roam";
    const std::wstring systemFolder = L"C:\\Windows\\system32\\config\\systemprofile\\Roaming";
    struct Row {
        const char* name;
        bool serviceMode;
        std::wstring sessionUserFolder;
        std::wstring sid;
        std::wstring expected;
    };
    const Row rows[] = {
        {.name = "service mode, the shell resolves the user's folder",
         .serviceMode = true,
         .sessionUserFolder = redirected,
         .sid = SID,
         .expected = redirected},
        {.name = "service mode, no session user or no folder: the SID's registry folder",
         .serviceMode = true,
         .sessionUserFolder = L"",
         .sid = SID,
         .expected = fromRegistry},
        {.name = "service mode without SID or session user: the process's own folder",
         .serviceMode = true,
         .sessionUserFolder = L"",
         .sid = L"",
         .expected = systemFolder},
        {.name = "plain copy with a SID: the registry folder, the shell is not asked",
         .serviceMode = false,
         .sessionUserFolder = redirected,
         .sid = SID,
         .expected = fromRegistry},
        {.name = "plain copy: the process's own folder",
         .serviceMode = false,
         .sessionUserFolder = redirected,
         .sid = L"",
         .expected = systemFolder},
    };
    for (const Row& row : rows) {
        FakeIdentitySource source;
        source.env[L"APPDATA"] = systemFolder;
        source.texts[FakeIdentitySource::id(RegistryRoot::LocalMachine, PROFILE_KEY,
                                            L"ProfileImagePath")] = L"C:\\users\\ann";
        source.texts[FakeIdentitySource::id(RegistryRoot::Users, SHELL_KEY, L"AppData")] =
            L"%USERPROFILE%\\Roam";
        source.sessionUserFolder = row.sessionUserFolder;
        EXPECT_EQ(roamingAppDataFor(source, row.sid, row.serviceMode), row.expected) << row.name;
        EXPECT_EQ(source.sessionUserAsked, row.serviceMode ? 1 : 0) << row.name;
    }
}

TEST(CursorScale, BoundsAndTypes) {
    const std::vector<std::tuple<RegistryDword, float>> cases = {
        {{true, true, REGISTRY_TYPE_DWORD, 31}, 1.0f},
        {{true, true, REGISTRY_TYPE_DWORD, 32}, 1.0f},
        {{true, true, REGISTRY_TYPE_DWORD, 48}, 1.5f},
        {{true, true, REGISTRY_TYPE_DWORD, 64}, 2.0f},
        {{true, true, REGISTRY_TYPE_DWORD, 256}, 8.0f},
        {{true, true, REGISTRY_TYPE_DWORD, 257}, 1.0f},
        {{true, true, 1 /* text */, 48}, 1.0f},
        {{true, false, REGISTRY_TYPE_DWORD, 48}, 1.0f},
        {{false, false, 0, 0}, 1.0f},
    };
    for (const auto& [entry, expected] : cases) {
        EXPECT_FLOAT_EQ(cursorScaleFromRegistry(entry), expected) << entry.value;
    }
}

TEST(CursorScale, ReadsTheSidsHiveOrTheCurrentUser) {
    FakeIdentitySource source;
    source.dwords[FakeIdentitySource::id(RegistryRoot::Users, SID + L"\\Control Panel\\Cursors",
                                         L"CursorBaseSize")] = {true, true, REGISTRY_TYPE_DWORD,
                                                                64};
    source.dwords[FakeIdentitySource::id(RegistryRoot::CurrentUser, L"Control Panel\\Cursors",
                                         L"CursorBaseSize")] = {true, true, REGISTRY_TYPE_DWORD,
                                                                48};
    EXPECT_FLOAT_EQ(cursorScaleFor(source, SID), 2.0f);
    EXPECT_FLOAT_EQ(cursorScaleFor(source, L""), 1.5f);
}

TEST(PrivilegeLevel, ElevatedOnlyWhenReadAndSet) {
    EXPECT_EQ(privilegeLevelFrom(true, 1), "elevated");
    EXPECT_EQ(privilegeLevelFrom(true, 0), "non-elevated");
    EXPECT_EQ(privilegeLevelFrom(false, 1), "non-elevated");
}

TEST(ReadGrowingPath, DoublesTheBufferWhileTheNameMayBeCut) {
    for (size_t length : {1u, 258u, 259u, 300u, 519u, 600u}) {
        std::vector<size_t> sizes;
        const std::wstring full(length, L'p');
        const std::wstring read = readGrowingPath([&](wchar_t* buffer, size_t size) {
            sizes.push_back(size);
            // Like GetModuleFileNameW: a cut name fills the buffer but for the terminator.
            const size_t copied = std::min(length, size - 1);
            std::copy(full.begin(), full.begin() + copied, buffer);
            return copied;
        });
        EXPECT_EQ(read, full) << length;
        EXPECT_EQ(sizes.front(), 260u);
        EXPECT_EQ(sizes.size(), length < 259 ? 1u : length < 519 ? 2u : 3u) << length;
    }
    EXPECT_EQ(readGrowingPath([](wchar_t*, size_t) { return size_t{0}; }), L"");
}

}  // namespace
