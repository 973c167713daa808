// Driver verbs: the window in front of the session.
#include "tests/driver/driver.h"

namespace driver {

bool putDesktopInFront(DWORD timeoutMs) {
    HWND desktop = GetDesktopWindow();
    if (GetForegroundWindow() == desktop) {
        return true;
    }
    SetForegroundWindow(desktop);
    return pumpUntil([desktop] { return GetForegroundWindow() == desktop; }, timeoutMs);
}

}  // namespace driver
