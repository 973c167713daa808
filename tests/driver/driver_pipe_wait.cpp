// Driver verb: waiting until a pipe has a free instance.
#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"

namespace driver {

bool waitForPipe(const std::wstring& name, DWORD timeoutMs) {
    return waits::pollUntil([&] { return WaitNamedPipeW(name.c_str(), 50) != FALSE; }, timeoutMs);
}

}  // namespace driver
