// Keyboard input injected as a keyboard would send it.
#include "tests/driver/driver.h"

namespace driver {

// Sends one key event carrying both the virtual key and its scan code from MapVirtualKeyA; a
// release is marked with KEYEVENTF_KEYUP.
void injectKey(WORD virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

void injectKeyCombination(const std::vector<WORD>& keys) {
    for (WORD key : keys) {
        injectKey(key, true);
    }
    // Keys are released in reverse order, so {Alt, Shift, T} lets T up first and Alt last.
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        injectKey(*key, false);
    }
}

}  // namespace driver
