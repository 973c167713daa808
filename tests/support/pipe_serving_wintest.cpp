// A pipe client that connects, writes and closes before the server waits for it is still a
// client: the wait reports it connected, and what it wrote is read (a second start hands over
// "ShowConfig" to the running instance that way).
#include "support/pipe_serving_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PipeServing, AClientThatWroteAndLeftBeforeTheWaitIsConnectedAndRead) {
    const wchar_t* const name = L"\\\\.\\pipe\\CorvanePipeServingTest";
    HANDLE pipe = CreateNamedPipeW(
        name, PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 4096, 4096,
        0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    HANDLE client =
        CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    const std::string command("ShowConfig", 11);
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(client, command.data(), static_cast<DWORD>(command.size()), &written, nullptr));
    CloseHandle(client);

    EXPECT_EQ(connectPipeClient(pipe, 1000), static_cast<DWORD>(ERROR_SUCCESS));
    DWORD ownSession = 0;
    ASSERT_TRUE(ProcessIdToSessionId(GetCurrentProcessId(), &ownSession));
    ULONG session = ownSession + 1;
    EXPECT_TRUE(GetNamedPipeClientSessionId(pipe, &session));
    EXPECT_EQ(session, ownSession) << "the session check needs the gone client's session";
    char buffer[64] = {};
    DWORD read = 0;
    EXPECT_EQ(readPipeWithin(pipe, buffer, sizeof buffer, read, 1000),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::string(buffer, read), command);
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
}

// The program's clients ask for identification only. Wine grants a server full impersonation
// whatever the client asked for, so only that the message still arrives can be seen here.
TEST(PipeServing, TheProgramsClientsWriteTheirMessageInOneWrite) {
    const wchar_t* const name = L"\\\\.\\pipe\\CorvanePipeClientTest";
    HANDLE pipe = CreateNamedPipeW(name, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096,
                                   0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const char command[] = "ExitNow";
    ASSERT_TRUE(writeToPipeAsClient(name, command, sizeof(command), true));
    ASSERT_EQ(connectPipeClient(pipe, 1000), static_cast<DWORD>(ERROR_SUCCESS));
    char buffer[64] = {};
    DWORD read = 0;
    EXPECT_EQ(readPipeWithin(pipe, buffer, sizeof buffer, read, 1000),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(std::string(buffer, read), std::string(command, sizeof(command)));
    DisconnectNamedPipe(pipe);
    CloseHandle(pipe);
    EXPECT_FALSE(writeToPipeAsClient(name, command, sizeof(command)));
}

}  // namespace
