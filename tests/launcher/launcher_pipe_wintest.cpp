// The launcher pipe's access list, its wait for a client and its bounded read, under Wine (which
// keeps access lists but does not enforce them on pipes).
#include "launcher/pipe_server_win32.h"

#include <gtest/gtest.h>
#include <sddl.h>

#include <chrono>
#include <future>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "launcher/launcher_state.h"
#include "launcher/launcher_win32.h"
#include "support/pipe_serving_win32.h"
#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"
#include "tests/launcher/fake_session_system.h"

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

    EXPECT_EQ(connectPipeClient(pipe), static_cast<DWORD>(ERROR_SUCCESS));
    char buffer[256] = {};
    DWORD read = 0;
    EXPECT_EQ(readPipeWithin(pipe, buffer, sizeof(buffer), read, PIPE_CLIENT_WRITE_TIMEOUT_MS),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::string(buffer, read), std::string("ExitNow", 8));
    CloseHandle(client);
    CloseHandle(pipe);
}

HANDLE openLauncherPipe() {
    return CreateFileW(LAUNCHER_PIPE_NAME, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

// Writes the bytes once the pipe takes a client; false when it took none in time.
bool sendWhenFree(const std::string& bytes, DWORD timeoutMs) {
    return waits::pollUntil([&] { return driver::sendToPipe(LAUNCHER_PIPE_NAME, bytes); },
                            timeoutMs);
}

// A client that connects and writes nothing is let go after its time limit: the service's own
// "ExitNow" gets in while the silent client still holds its end, and the dropped client's
// line carries the real error code.
TEST(LauncherPipe, ASilentClientDoesNotHoldThePipe) {
    std::ostringstream errors;
    std::streambuf* const standardError = std::cerr.rdbuf(errors.rdbuf());
    FakeSessionSystem system;
    launcherRunning = true;
    std::promise<void> ended;
    std::future<void> serverEnded = ended.get_future();
    std::thread server([&system, &ended] {
        LauncherPipeServerThread(system);
        ended.set_value();
    });
    ASSERT_TRUE(driver::waitForPipe(LAUNCHER_PIPE_NAME, 5000));
    HANDLE silent = openLauncherPipe();
    EXPECT_NE(silent, INVALID_HANDLE_VALUE);

    // The silent client holds its end for 5 s; the command must get in well before that.
    const bool sent = sendWhenFree(std::string("ExitNow", 8), 4000);
    const bool served =
        serverEnded.wait_for(std::chrono::milliseconds(4000)) == std::future_status::ready;
    CloseHandle(silent);
    if (!served) {
        sendWhenFree(std::string("ExitNow", 8), 5000);  // the silent client is gone now
    }
    server.join();
    std::cerr.rdbuf(standardError);

    EXPECT_TRUE(sent);
    EXPECT_TRUE(served);
    EXPECT_FALSE(launcherRunning.load());
    EXPECT_EQ(errors.str().rfind("Error reading from named pipe: 1460\n", 0), 0u) << errors.str();
}

}  // namespace
