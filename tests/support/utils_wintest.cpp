// The identity helpers against Wine's real registry, environment and token.
#include "support/utils.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <thread>

#include "state/corvane.h"

namespace {

const std::wstring WINE_USER_SID = L"S-1-5-21-0-0-0-1000";

std::wstring lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

TEST(Utils, ExecutablePathAndPrivilege) {
    const std::wstring path = lower(GetExecutablePath());
    EXPECT_NE(path.find(L"corvane_wine_tests.exe"), std::wstring::npos);
    EXPECT_EQ(GetProcessPrivilegeLevel(), "elevated");  // Wine's tokens read elevated
    EXPECT_EQ(GetCurrentProcessSid(), "S-1-5-21-0-0-0-1000");
    EXPECT_EQ(GetUserSidFromCommandLine(), L"");
    EXPECT_EQ(GetEnvW(L"CORVANE_SURELY_UNSET"), L"");
}

TEST(Utils, RoamingFolderOfTheSidsUserOrTheProcess) {
    const std::wstring appData = GetEnvW(L"APPDATA");
    ASSERT_FALSE(appData.empty());
    EXPECT_EQ(GetRoamingAppData(L"", false), appData);
    EXPECT_EQ(lower(GetRoamingAppDataFromSid(WINE_USER_SID)), lower(appData));
    EXPECT_EQ(lower(GetRoamingAppData(WINE_USER_SID, false)), lower(appData));
    // A SID nobody has: no profile, so the process's own folder.
    EXPECT_EQ(GetRoamingAppDataFromSid(L"S-1-5-21-9-9-9-9"), L"");
    EXPECT_EQ(GetRoamingAppData(L"S-1-5-21-9-9-9-9", false), appData);
}

TEST(Utils, CursorScaleFromTheUsersRegistry) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Cursors", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD size = 48;
    RegSetValueExW(key, L"CursorBaseSize", 0, REG_DWORD, reinterpret_cast<BYTE*>(&size),
                   sizeof(size));
    EXPECT_FLOAT_EQ(getAccessibilityCursorScale(L""), 1.5f);
    // The same hive, reached through HKEY_USERS.
    EXPECT_FLOAT_EQ(getAccessibilityCursorScale(WINE_USER_SID), 1.5f);
    const wchar_t text[] = L"48";
    RegSetValueExW(key, L"CursorBaseSize", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   sizeof(text));
    EXPECT_FLOAT_EQ(getAccessibilityCursorScale(L""), 1.0f);
    RegDeleteValueW(key, L"CursorBaseSize");
    RegCloseKey(key);
    EXPECT_FLOAT_EQ(getAccessibilityCursorScale(L""), 1.0f);
}

TEST(Utils, ToWideString) {
    EXPECT_EQ(ToWideString(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(ToWideString(""), L"");
    EXPECT_EQ(ToWideString("/bootstrap /hideconfig"), L"/bootstrap /hideconfig");
}

TEST(ProgramObject, OneInstanceForEveryThread) {
    Corvane* seen[8] = {};
    std::thread threads[8];
    for (int i = 0; i < 8; ++i) {
        threads[i] = std::thread([&seen, i] { seen[i] = Corvane::Instance(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (Corvane* program : seen) {
        EXPECT_EQ(program, Corvane::Instance());
    }
}

}  // namespace
