// The launcher pipe's access list and its wait for a client, under Wine (which keeps access
// lists but does not enforce them on pipes).
#include "launcher/pipe_server_win32.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "launcher/launcher_win32.h"

namespace {

struct AllowedEntry {
    std::string sid;
    ACCESS_MASK mask;
};

std::vector<AllowedEntry> allowedEntries(const wchar_t* sddl) {
    std::vector<AllowedEntry> entries;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor,
                                                              nullptr)) {
        return entries;
    }
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    if (GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) && present && dacl) {
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            void* ace = nullptr;
            if (!GetAce(dacl, i, &ace) ||
                static_cast<ACE_HEADER*>(ace)->AceType != ACCESS_ALLOWED_ACE_TYPE) {
                entries.push_back({"(not an allowing entry)", 0});
                continue;
            }
            auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            char* text = nullptr;
            ConvertSidToStringSidA(&allowed->SidStart, &text);
            entries.push_back({text != nullptr ? text : "", allowed->Mask});
            LocalFree(text);
        }
    }
    LocalFree(descriptor);
    return entries;
}

TEST(LauncherPipe, AdmitsInteractiveUsersAndTheLocalSystemAccountOnly) {
    const auto entries = allowedEntries(LAUNCHER_PIPE_ACCESS);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].sid, "S-1-5-4");   // interactive users
    EXPECT_EQ(entries[1].sid, "S-1-5-18");  // local system: the service's own stop request
    for (const AllowedEntry& entry : entries) {
        EXPECT_EQ(entry.mask, static_cast<ACCESS_MASK>(GENERIC_READ | GENERIC_WRITE));
    }
}

TEST(LauncherPipe, AClientThatConnectedBeforeTheWaitIsServed) {
    HANDLE pipe = createLauncherPipe();
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    HANDLE client = CreateFileW(LAUNCHER_PIPE_NAME, GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(client, "ExitNow", 8, &written, nullptr));

    EXPECT_TRUE(waitForClient(pipe));
    char buffer[256] = {};
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(pipe, buffer, sizeof(buffer), &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), std::string("ExitNow", 8));
    CloseHandle(client);
    CloseHandle(pipe);
}

}  // namespace
