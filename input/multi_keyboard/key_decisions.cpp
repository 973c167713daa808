// Redirect decisions for key-downs and the inputs of a redirect. Keyboard-input thread.
#include "input/multi_keyboard/key_decisions.h"

#include "state/globals.h"
#include "support/input_predicates.h"
#include "support/windows_values.h"

namespace {

// Value of keyboardAssignedToMouse for a keyboard bound to a window; values of 0 and up name the
// paired mouse.
constexpr int32_t WINDOW_ASSIGNED = -2;

void appendLockPress(std::vector<KeyInput>& inputs, uint16_t vk) {
    // Down then up, with make code 0 and INJECTED_INPUT_MARKER, so each lock press toggles its
    // state exactly once.
    inputs.push_back(KeyInput{vk, 0, false, false, INJECTED_INPUT_MARKER});
    inputs.push_back(KeyInput{vk, 0, true, false, INJECTED_INPUT_MARKER});
}

// The current mouse's window must come back for a keyboard paired with mouse a.
bool pairedMouseWindowMustReturn(int32_t a) {
    // Read once, so the range check and the index below use the same mouse.
    const int32_t cm = currentMouse;
    const bool otherMouseHasKeyboard = cm >= 0 && cm < MAX_DEVICES && mouseHasSomeKeyboard[cm];
    // E.g. a=1, current mouse 2 with a keyboard: true; an ambiguous current mouse is always true.
    return (a != cm && otherMouseHasKeyboard) || currentMouseIsAmbiguous;
}

}  // namespace

bool isLockKey(uint16_t vk) {
    return vk == VK_CAPS_LOCK || vk == VK_NUM_LOCK || vk == VK_SCROLL_LOCK;
}

bool keyboardNeedsSimulatedEvent(int k) {
    // Runs before the range check, so even an out-of-range k moves currentFocusedMouse.
    if (returnFocusOnMouseChange && !dontReturnKeyboardFocusOnMouseMoveSameScreen) {
        currentFocusedMouse = currentMouse.load();
    }
    if (k < 0 || k >= MAX_DEVICES) {
        return false;
    }
    const bool notAfterScreenSwitch = !lastKeyWasScreenSwitch;
    if (k != currentKeyboard) {
        // A key from a keyboard other than the current one is redirected unless the last key
        // switched screens.
        return notAfterScreenSwitch;
    }
    const int32_t pairing = keyboardAssignedToMouse[k];
    if (multiMouseEnabled && pairing >= 0) {
        return pairedMouseWindowMustReturn(pairing) && notAfterScreenSwitch;
    }
    if (multiMouseEnabled && pairing != WINDOW_ASSIGNED) {
        return false;  // non-assigned: keys stay where the focus is
    }
    const WindowHandle window = keyboardAssignedToWindow[k];
    if (window == nullptr || window == keyboardInputServices().foregroundWindow()) {
        return false;
    }
    // Without multi-mouse, a window-assigned keyboard is never redirected.
    return multiMouseEnabled && notAfterScreenSwitch;
}

std::vector<KeyInput> redirectInputs(const LockStates& shown, const LockStates& wanted,
                                     const RedirectedKey& key) {
    std::vector<KeyInput> inputs;
    // E.g. shown Caps on, wanted off: one Caps press flips it.
    if (shown.capsLock != wanted.capsLock) {
        appendLockPress(inputs, VK_CAPS_LOCK);
    }
    if (shown.numLock != wanted.numLock) {
        appendLockPress(inputs, VK_NUM_LOCK);
    }
    if (shown.scrollLock != wanted.scrollLock) {
        appendLockPress(inputs, VK_SCROLL_LOCK);
    }
    // A lock key whose states already match yields an empty list.
    if (!isLockKey(key.virtualKey)) {
        inputs.push_back(KeyInput{key.virtualKey, key.makeCode, false, key.extended, 0});
    }
    return inputs;
}

KeyInput releaseInput(const RedirectedKey& key) {
    return KeyInput{key.virtualKey, key.makeCode, true, key.extended, 0};
}

bool refusesRedirectedKeys(const std::wstring& foregroundClassName) {
    static const std::wstring systemSurface = L"Windows.UI.Core.";
    // Prefix test: a shorter class name compares unequal and is accepted.
    return foregroundClassName.compare(0, systemSurface.size(), systemSurface) == 0;
}
