// The wait for a pipe client and the read bounded in time (the serving thread), and the opening
// as a client (any thread); see pipe_serving_win32.h.
#include "support/pipe_serving_win32.h"

namespace {

// One overlapped operation with its own manual-reset event.
class Operation {
  public:
    Operation() { overlapped_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr); }
    ~Operation() {
        if (overlapped_.hEvent != nullptr) {
            CloseHandle(overlapped_.hEvent);
        }
    }
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    bool ready() const { return overlapped_.hEvent != nullptr; }
    OVERLAPPED* overlapped() { return &overlapped_; }

    // Waits up to timeoutMs for the pending operation. An operation still pending then is
    // cancelled and waited for, so that the buffer and this record outlive it.
    DWORD finish(HANDLE pipe, DWORD& transferred, DWORD timeoutMs) {
        if (WaitForSingleObject(overlapped_.hEvent, timeoutMs) == WAIT_OBJECT_0) {
            return GetOverlappedResult(pipe, &overlapped_, &transferred, FALSE) ? ERROR_SUCCESS
                                                                                : GetLastError();
        }
        CancelIoEx(pipe, &overlapped_);
        // It may have completed in the meantime: then its result counts.
        return GetOverlappedResult(pipe, &overlapped_, &transferred, TRUE) ? ERROR_SUCCESS
                                                                           : ERROR_TIMEOUT;
    }

  private:
    OVERLAPPED overlapped_{};
};

}  // namespace

DWORD connectPipeClient(HANDLE pipe, DWORD timeoutMs) {
    Operation operation;
    if (!operation.ready()) {
        return GetLastError();
    }
    if (ConnectNamedPipe(pipe, operation.overlapped())) {
        return ERROR_SUCCESS;
    }
    const DWORD error = GetLastError();
    // Connected before this wait; ERROR_NO_DATA: and already gone, but what it wrote is still
    // in the pipe (a second start hands over "ShowConfig" that way).
    if (error == ERROR_PIPE_CONNECTED || error == ERROR_NO_DATA) {
        return ERROR_SUCCESS;
    }
    if (error != ERROR_IO_PENDING) {
        return error;
    }
    DWORD unused = 0;
    return operation.finish(pipe, unused, timeoutMs);
}

DWORD readPipeWithin(HANDLE pipe, void* buffer, DWORD size, DWORD& read, DWORD timeoutMs) {
    read = 0;
    Operation operation;
    if (!operation.ready()) {
        return GetLastError();
    }
    if (!ReadFile(pipe, buffer, size, nullptr, operation.overlapped()) &&
        GetLastError() != ERROR_IO_PENDING) {
        return GetLastError();
    }
    return operation.finish(pipe, read, timeoutMs);
}

bool pipeClientSessionId(HANDLE pipe, uint32_t& session) {
    ULONG id = 0;
    if (!GetNamedPipeClientSessionId(pipe, &id)) {
        return false;
    }
    session = id;
    return true;
}

HANDLE openPipeAsClient(const wchar_t* name) {
    return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
}

bool writeToPipeAsClient(const wchar_t* name, const void* bytes, DWORD size,
                         bool serverMayComeForward) {
    HANDLE pipe = openPipeAsClient(name);
    if (pipe == INVALID_HANDLE_VALUE) {
        return false;
    }
    ULONG server = 0;
    if (serverMayComeForward && GetNamedPipeServerProcessId(pipe, &server)) {
        // The foreground belongs to the process the user just started, not to the server.
        AllowSetForegroundWindow(server);
    }
    DWORD written = 0;
    const bool ok = WriteFile(pipe, bytes, size, &written, nullptr) && written == size;
    CloseHandle(pipe);
    return ok;
}
