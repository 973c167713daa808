// Driver verbs: a pipe server that records its client's bytes, and a pipe client.
#include "tests/driver/driver.h"

namespace driver {

const wchar_t* const LAUNCHER_PIPE = L"\\\\.\\pipe\\CorvaneLauncherPipe";

PipeServer::PipeServer(const std::wstring& name) {
    pipe_ = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED,
                             PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                             nullptr);
    event_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

PipeServer::~PipeServer() {
    if (pipe_ != INVALID_HANDLE_VALUE) {
        DisconnectNamedPipe(pipe_);
        CloseHandle(pipe_);
    }
    if (event_ != nullptr) {
        CloseHandle(event_);
    }
}

bool PipeServer::waitForClient(DWORD timeoutMs) {
    if (!created()) {
        return false;
    }
    OVERLAPPED overlapped{};
    overlapped.hEvent = event_;
    ResetEvent(event_);
    if (ConnectNamedPipe(pipe_, &overlapped)) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_PIPE_CONNECTED) {
        return true;
    }
    if (error != ERROR_IO_PENDING) {
        return false;
    }
    if (WaitForSingleObject(event_, timeoutMs) != WAIT_OBJECT_0) {
        CancelIo(pipe_);
        return false;
    }
    DWORD ignored = 0;
    return GetOverlappedResult(pipe_, &overlapped, &ignored, FALSE) != 0;
}

std::string PipeServer::readUntilClosed(DWORD timeoutMs) {
    std::string received;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        char buffer[512];
        OVERLAPPED overlapped{};
        overlapped.hEvent = event_;
        ResetEvent(event_);
        DWORD read = 0;
        if (!ReadFile(pipe_, buffer, sizeof(buffer), &read, &overlapped)) {
            if (GetLastError() != ERROR_IO_PENDING) {
                return received;  // closed by the client
            }
            const ULONGLONG now = GetTickCount64();
            const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
            if (WaitForSingleObject(event_, left) != WAIT_OBJECT_0) {
                CancelIo(pipe_);
                return received;
            }
            if (!GetOverlappedResult(pipe_, &overlapped, &read, FALSE)) {
                return received;
            }
        }
        received.append(buffer, read);
    }
}

bool sendToPipe(const std::wstring& name, const std::string& bytes) {
    HANDLE pipe = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (pipe == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok =
        WriteFile(pipe, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(pipe);
    return ok;
}

std::wstring instancePipeName() {
    DWORD session = 0;
    ProcessIdToSessionId(GetCurrentProcessId(), &session);
    return L"\\\\.\\pipe\\CorvanePipe" + std::to_wstring(session);
}

}  // namespace driver
