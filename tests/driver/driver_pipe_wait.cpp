// Driver verb: waiting until a pipe has a free instance.
#include "tests/driver/driver.h"

namespace driver {

bool waitForPipe(const std::wstring& name, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (!WaitNamedPipeW(name.c_str(), 50)) {
        if (GetTickCount64() >= deadline) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

}  // namespace driver
