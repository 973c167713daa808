// The focus return of a key press with several keyboards. Keyboard-input thread.
#include "input/multi_keyboard/keyboard_focus_return.h"

#include "input/multi_keyboard/keyboard_pairing.h"
#include "monitors/screens.h"
#include "state/device_slots.h"
#include "state/globals.h"

namespace {

constexpr int32_t WINDOW_ASSIGNED = -2;

// The keyboard's window and the mouse whose screen it must be on: its paired mouse's window, or
// the window of its own with the current mouse.
struct KeyboardWindow {
    WindowHandle window = nullptr;
    int32_t mouse = -1;
    int32_t pairing = -1;
};

KeyboardWindow keyboardWindowOf(int32_t k) {
    KeyboardWindow found;
    found.pairing = pairedMouse(k);
    if (found.pairing >= 0) {
        found.window = foregroundWindows[found.pairing];
        found.mouse = found.pairing;
    } else if (!multiMouseEnabled || keyboardAssignedToMouse[k] == WINDOW_ASSIGNED) {
        found.window = keyboardAssignedToWindow[k];
        found.mouse = currentMouse;
    }
    return found;
}

KeyboardFocusReturnFacts factsOf(const KeyboardWindow& own, KeyboardInputServices& services) {
    KeyboardFocusReturnFacts facts;
    facts.monitorReadable = services.windowMonitorTopLeft(own.window, facts.monitorTopLeft);
    facts.mouse = isValidIndex(own.mouse) ? own.mouse : -1;
    const int32_t screen = screenOfMouse(facts.mouse);
    if (isValidIndex(screen)) {
        facts.mouseScreen = screen;
        facts.mouseScreenTopLeft = screenRecord(screen).topLeft();
    }
    facts.dontReturnOnPenUpSameScreen = dontReturnKeyboardFocusOnPenUpSameScreen;
    facts.frontClassName = services.foregroundClassName();
    return facts;
}

// The touched window becomes the keyboard's, as it becomes the mouse's with one keyboard.
void rememberFrontWindow(int32_t k, const KeyboardWindow& own, KeyboardInputServices& services) {
    const WindowHandle front = services.foregroundWindow();
    if (front == nullptr || front == guiWnd.load()) {
        return;
    }
    if (isValidIndex(own.mouse)) {
        foregroundWindows[own.mouse] = front;
    }
    if (own.pairing < 0) {
        keyboardAssignedToWindow[k] = front;
    }
}

}  // namespace

KeyboardFocusReturnStep applyKeyboardFocusReturn(int32_t k, const KeyboardFocusReturnDue& due,
                                                 KeyboardInputServices& services) {
    if (!isValidIndex(k)) {
        return KeyboardFocusReturnStep::None;
    }
    const KeyboardWindow own = keyboardWindowOf(k);
    if (own.window == nullptr) {
        return KeyboardFocusReturnStep::None;
    }
    const KeyboardFocusReturnStep step = decideKeyboardFocusReturn(due, factsOf(own, services));
    if (step == KeyboardFocusReturnStep::RememberFrontWindow) {
        rememberFrontWindow(k, own, services);
    }
    if (step == KeyboardFocusReturnStep::BringWindow && services.keyboardFocusIn(own.window)) {
        return KeyboardFocusReturnStep::None;
    }
    return step;
}
