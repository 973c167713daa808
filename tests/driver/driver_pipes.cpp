// Driver verbs: a pipe server that records its client's bytes, and a pipe client.
#include "tests/driver/driver.h"

#include "support/pipe_serving_win32.h"

namespace driver {

const wchar_t* const LAUNCHER_PIPE = L"\\\\.\\pipe\\CorvaneLauncherPipe";

PipeServer::PipeServer(const std::wstring& name) {
    // The pipe is opened overlapped, with one instance and 4096-byte buffers each way; the timed
    // connect and reads go through the support helpers.
    pipe_ = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                             nullptr);
}

PipeServer::~PipeServer() {
    // A failed creation leaves INVALID_HANDLE_VALUE, which is neither disconnected nor closed.
    if (pipe_ != INVALID_HANDLE_VALUE) {
        DisconnectNamedPipe(pipe_);
        CloseHandle(pipe_);
    }
}

bool PipeServer::waitForClient(DWORD timeoutMs) {
    // Returns false at once when creation failed; otherwise true only when the helper reports
    // ERROR_SUCCESS within the limit.
    return created() && connectPipeClient(pipe_, timeoutMs) == ERROR_SUCCESS;
}

std::string PipeServer::readUntilClosed(DWORD timeoutMs) {
    std::string received;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        char buffer[512];
        const ULONGLONG now = GetTickCount64();
        // Each read gets only what remains of one overall deadline, not the full limit again. With
        // 1000 ms given and 300 ms used, it gets 700; once the deadline has passed, it gets 0.
        const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        DWORD read = 0;
        // Any failure, a closing client included, ends what the client wrote.
        if (readPipeWithin(pipe_, buffer, sizeof(buffer), read, left) != ERROR_SUCCESS) {
            return received;
        }
        received.append(buffer, read);
    }
}

bool sendToPipe(const std::wstring& name, const std::string& bytes) {
    // OPEN_EXISTING with share mode 0: this fails when the pipe does not exist or no instance of
    // it is free.
    HANDLE pipe = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    // True only when every byte went out in this single write.
    const bool ok =
        WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(pipe);
    return ok;
}

std::wstring instancePipeName() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    // There is one name per session: this process's session id is appended in decimal digits, so
    // session 1 ends the name with "1".
    return L"\\\\.\\pipe\\CorvanePipe" + std::to_wstring(session);
}

}  // namespace driver
