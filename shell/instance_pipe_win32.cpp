// The instance pipe over a Windows named pipe, and the actions of its commands.
// Instance-pipe thread (the wake-up call: whichever thread shuts down).
#include "shell/instance_pipe_win32.h"

#include <windows.h>
#include <sddl.h>

#include <atomic>

#include "shell/instance_pipe.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/logfile.h"
#include "support/pipe_serving_win32.h"
#include "ui/config_window_win32.h"

namespace {

// True while this process's listener holds the pipe and waits on it.
std::atomic<bool> instancePipeServing{false};
std::atomic<uint32_t> instancePipeSession{0};

constexpr DWORD PIPE_BUFFER_BYTES = 4096;

// Generic read and write for interactive users, nothing for anyone else. Built once and kept.
SECURITY_ATTRIBUTES* pipeSecurity() {
    static SECURITY_ATTRIBUTES attributes = [] {
        SECURITY_ATTRIBUTES built{};
        built.nLength = sizeof(built);
        built.bInheritHandle = FALSE;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (ConvertStringSecurityDescriptorToSecurityDescriptorA(
                "D:(A;;GRGW;;;IU)", SDDL_REVISION_1, &descriptor, nullptr)) {
            built.lpSecurityDescriptor = descriptor;
        }
        return built;
    }();
    return attributes.lpSecurityDescriptor != nullptr ? &attributes : nullptr;
}

class Win32InstancePipe : public InstancePipeSystem {
  public:
    bool ownSessionId(uint32_t& session) override {
        DWORD id = 0;
        if (!ProcessIdToSessionId(GetCurrentProcessId(), &id)) {
            return false;
        }
        session = id;
        instancePipeSession = id;
        return true;
    }

    PipeCreateResult createPipe(const std::wstring& name) override {
        SECURITY_ATTRIBUTES* security = pipeSecurity();
        if (security == nullptr) {
            return PipeCreateResult::Failed;  // never serve the pipe with a default access list
        }
        pipe_ = CreateNamedPipeW(
            name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
            PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
            PIPE_BUFFER_BYTES, PIPE_BUFFER_BYTES, 0, security);
        if (pipe_ == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            return error == ERROR_ACCESS_DENIED || error == ERROR_PIPE_BUSY
                       ? PipeCreateResult::NameTaken
                       : PipeCreateResult::Failed;
        }
        // Some systems let a first instance be made beside another process's instances:
        // any instance besides ours means the name is taken.
        DWORD instances = 0;
        if (GetNamedPipeHandleStateW(pipe_, nullptr, &instances, nullptr, nullptr, nullptr, 0) &&
            instances > 1) {
            closePipe();
            return PipeCreateResult::NameTaken;
        }
        instancePipeServing = true;
        return PipeCreateResult::Created;
    }

    PipeConnectResult waitForClient() override {
        return connectPipeClient(pipe_) == ERROR_SUCCESS ? PipeConnectResult::Connected
                                                         : PipeConnectResult::Failed;
    }

    bool clientSessionId(uint32_t& session) override { return pipeClientSessionId(pipe_, session); }

    bool readOnce(std::string& bytes) override {
        char buffer[PIPE_READ_BUFFER_BYTES];
        DWORD read = 0;
        // A client that writes nothing is let go after the time limit, so the next is served.
        if (readPipeWithin(pipe_, buffer, sizeof(buffer), read, PIPE_CLIENT_WRITE_TIMEOUT_MS) !=
            ERROR_SUCCESS) {
            return false;
        }
        bytes.assign(buffer, read);
        return true;
    }

    void disconnectClient() override { DisconnectNamedPipe(pipe_); }

    void closePipe() override {
        instancePipeServing = false;
        if (pipe_ != INVALID_HANDLE_VALUE) {
            CloseHandle(pipe_);
            pipe_ = INVALID_HANDLE_VALUE;
        }
    }

    void logWarning(const std::string& message) override { writeToLogfile("warning", message); }

  private:
    HANDLE pipe_ = INVALID_HANDLE_VALUE;
};

class ConfigWindowRequests : public PipeCommandHandler {
  public:
    // Never waits for the configuration thread, so the pipe is free for the next client.
    void showConfig() override { openOrShowGUI(); }
    void wakeMainThread() override {
        PostThreadMessageA(Corvane::Instance()->mainThreadId, WM_NULL, 0, 0);
    }
};

}  // namespace

void PipeListener() {
    Corvane::Instance()->pipeListenerThreadId = GetCurrentThreadId();
    Win32InstancePipe pipe;
    ConfigWindowRequests requests;
    runPipeListener(pipe, requests);
}

void wakeInstancePipeListener() {
    if (!instancePipeServing) {
        return;
    }
    static const char exitNow[] = "ExitNow";
    writeToPipeAsClient(instancePipeName(instancePipeSession).c_str(), exitNow, sizeof(exitNow));
}
