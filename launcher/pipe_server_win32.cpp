// LauncherPipeServerThread: the launcher pipe, one client at a time, each checked before its
// command is carried out. Its own detached thread.
#include <windows.h>
#include <sddl.h>

#include <iostream>

#include "launcher/client_check.h"
#include "launcher/launcher_state.h"
#include "launcher/launcher_win32.h"
#include "launcher/pipe_command.h"
#include "launcher/pipe_server_win32.h"
#include "launcher/pipe_service.h"
#include "support/pipe_serving_win32.h"

const wchar_t* const LAUNCHER_PIPE_NAME = L"\\\\.\\pipe\\CorvaneLauncherPipe";
const wchar_t* const LAUNCHER_PIPE_ACCESS = L"D:(A;;GRGW;;;IU)(A;;GRGW;;;SY)";

namespace {

// Sizes of both the in and out buffers of the pipe.
constexpr DWORD PIPE_BUFFER_BYTES = 4096;

// What the pipe tells about its connected client.
class ConnectedClient : public PipeClient {
  public:
    // Borrows the handle and does not close it. It answers only for the client connected while the
    // object is in use.
    explicit ConnectedClient(HANDLE pipe) : pipe_(pipe) {}

    bool sessionId(uint32_t& session) override { return pipeClientSessionId(pipe_, session); }

    bool processId(uint32_t& process) override {
        ULONG id = 0;
        if (!GetNamedPipeClientProcessId(pipe_, &id)) {
            return false;
        }
        process = id;
        return true;
    }

    // Impersonates the client on this thread, then checks the membership of the thread's effective
    // token (nullptr), which is the client's. A failure to build the SID, to impersonate or to
    // check gives false, so the command is refused.
    bool isElevatedAdministrator() override {
        BYTE administrators[SECURITY_MAX_SID_SIZE];
        DWORD size = sizeof(administrators);
        if (!CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size)) {
            return false;
        }
        if (!ImpersonateNamedPipeClient(pipe_)) {
            return false;
        }
        BOOL member = FALSE;
        const BOOL checked = CheckTokenMembership(nullptr, administrators, &member);
        // On failure, the process ends with code 1 rather than going on.
        if (!RevertToSelf()) {
            // This thread must not go on with the client's rights.
            const DWORD error = GetLastError();
            std::cerr << "Error ending the client's impersonation: " << error << std::endl;
            TerminateProcess(GetCurrentProcess(), 1);
        }
        return checked && member;
    }

  private:
    HANDLE pipe_;
};

}  // namespace

// One instance at most, so a second server creating the same name fails. Overlapped I/O lets the
// read be bounded in time, and byte mode lets a message be read as plain bytes up to
// PIPE_READ_BYTES. Remote clients are rejected.
HANDLE createLauncherPipe() {
    PSECURITY_DESCRIPTOR descriptor = nullptr;  // kept for the life of the process
    SECURITY_ATTRIBUTES attributes{};
    attributes.nLength = sizeof(attributes);
    attributes.bInheritHandle = FALSE;
    if (ConvertStringSecurityDescriptorToSecurityDescriptorW(LAUNCHER_PIPE_ACCESS, SDDL_REVISION_1,
                                                             &descriptor, nullptr)) {
        attributes.lpSecurityDescriptor = descriptor;
    }
    return CreateNamedPipeW(
        LAUNCHER_PIPE_NAME, PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
        PIPE_BUFFER_BYTES, PIPE_BUFFER_BYTES, 0, &attributes);
}

// Runs connect, bounded read, check and act, then disconnect and pause, for one client after
// another on the one instance. launcherRunning is read only at the top of the loop, so clearing it
// takes effect after the current client. A failed connect ends the thread.
void LauncherPipeServerThread(SessionSystem& system) {
    HANDLE pipe = createLauncherPipe();
    if (pipe == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        std::cerr << "Error creating named pipe on service side: " << error << std::endl;
        return;
    }
    while (launcherRunning.load()) {
        const DWORD connectError = connectPipeClient(pipe);
        if (connectError != ERROR_SUCCESS) {
            std::cerr << "Error connecting to named pipe: " << connectError << std::endl;
            CloseHandle(pipe);
            return;
        }
        char buffer[PIPE_READ_BYTES];
        DWORD read = 0;
        const DWORD readError =
            readPipeWithin(pipe, buffer, sizeof(buffer), read, PIPE_CLIENT_WRITE_TIMEOUT_MS);
        if (readError != ERROR_SUCCESS) {
            // A client that leaves, or holds the pipe without writing, must not end the
            // service's pipe for everyone else: drop that client and wait for the next.
            std::cerr << "Error reading from named pipe: " << readError << std::endl;
            DisconnectNamedPipe(pipe);
            system.sleepMs(PAUSE_BETWEEN_CLIENTS_MS);
            continue;
        }
        // Built after the read, so its checks ask about the client that sent these bytes.
        ConnectedClient client(pipe);
        switch (servePipeMessage(buffer, read, client, GetCurrentProcessId(), system, std::cerr)) {
            case PipeAction::EndPipe:
                CloseHandle(pipe);
                return;
            case PipeAction::EndEverything:
                // endLauncherProcess does not return, so control never reaches the NextClient
                // case.
                endLauncherProcess();
            case PipeAction::NextClient:
                break;
        }
        // Disconnecting frees the single instance for the next connect.
        DisconnectNamedPipe(pipe);
        system.sleepMs(PAUSE_BETWEEN_CLIENTS_MS);
    }
    CloseHandle(pipe);
}
