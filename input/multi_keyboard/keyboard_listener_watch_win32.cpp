// The keyboard raw-input listener against the window in front. Keyboard-input thread and the
// foreground tracking's task.
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"

#include <windows.h>

#include "engine/globals.h"
#include "input/focus_rules.h"
#include "input/listeners.h"
#include "input/multi_keyboard/assignment_phase.h"

namespace {

constexpr UINT LISTENER_CHECK_MS = 250;

bool ownWindowInFront() {
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    return front != nullptr && GetWindowThreadProcessId(front, &process) != 0 &&
           process == GetCurrentProcessId();
}

void CALLBACK listenerCheckTimer(HWND, UINT, UINT_PTR, DWORD) {
    // Pausing removes every registration; resuming restores them.
    if (!programPaused) {
        checkForRawKeyInputDisableDuringGUI();
    }
}

}  // namespace

void checkForRawKeyInputDisableDuringGUI() {
    const KeyboardListenerChange change = keyboardListenerChange(
        ownWindowInFront(), !keyboardAssignmentPhase().empty(),
        viewKeyboardAssignmentsWindow.load() != nullptr, !rawKeyInputListenerTempDisabled.load(),
        multiKeyboardEnabled.load());
    if (change == KeyboardListenerChange::Remove) {
        unregisterKeyboardRawInputListener();
        rawKeyInputListenerTempDisabled = true;
    } else if (change == KeyboardListenerChange::Register) {
        registerKeyboardRawInputListener();
        rawKeyInputListenerTempDisabled = false;
    }
}

void startKeyboardListenerWatch() {
    SetTimer(nullptr, 0, LISTENER_CHECK_MS, listenerCheckTimer);
}
