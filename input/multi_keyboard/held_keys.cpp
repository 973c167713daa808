// Held keys per keyboard device. Keyboard-input thread and the key-up check's task; forgotten
// by the main thread when the user comes back to the session.
#include "input/multi_keyboard/held_keys.h"

#include <bitset>
#include <map>
#include <mutex>

#include "state/globals.h"

namespace {

std::mutex heldKeysMutex;
std::map<DeviceHandle, std::bitset<256>> heldKeys;

}  // namespace

void noteKeyDown(DeviceHandle keyboard, uint16_t virtualKey) {
    std::lock_guard<std::mutex> lock(heldKeysMutex);
    heldKeys[keyboard].set(virtualKey & 0xFF);
}

void noteKeyUp(DeviceHandle keyboard, uint16_t virtualKey) {
    std::lock_guard<std::mutex> lock(heldKeysMutex);
    auto found = heldKeys.find(keyboard);
    if (found != heldKeys.end()) {
        found->second.reset(virtualKey & 0xFF);
    }
}

bool keyboardHoldsAKey(DeviceHandle keyboard, const std::function<bool(uint16_t)>& heldNow) {
    std::lock_guard<std::mutex> lock(heldKeysMutex);
    auto found = heldKeys.find(keyboard);
    if (found == heldKeys.end()) {
        return false;
    }
    std::bitset<256>& keys = found->second;
    for (uint16_t vk = 0; vk < 256; ++vk) {
        if (keys.test(vk) && !heldNow(vk)) {
            keys.reset(vk);
        }
    }
    return keys.any();
}

void forgetAllHeldKeys() {
    {
        std::lock_guard<std::mutex> lock(heldKeysMutex);
        heldKeys.clear();
    }
    for (std::atomic<bool>& held : kbIsAnyKeyDown) {
        held = false;
    }
}
