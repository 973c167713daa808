// The keyboard raw-input listener against the window in front. Keyboard-input thread; the
// request comes from any thread.
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"

#include <windows.h>

#include "input/focus_return/focus_rules.h"
#include "input/input_messages.h"
#include "input/multi_keyboard/assignment_phase.h"
#include "input/raw_input/listeners.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "support/window_properties_win32.h"

namespace {

// Only a window the user types into counts: one that never takes focus (an input listener's,
// a notification) can still be left in front when the window before it closes.
bool ownWindowInFront() {
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    return front != nullptr && GetWindowThreadProcessId(front, &process) != 0 &&
           process == GetCurrentProcessId() &&
           (GetWindowLongPtrA(front, GWL_EXSTYLE) & WS_EX_NOACTIVATE) == 0;
}

}  // namespace

void checkForRawKeyInputDisableDuringGUI() {
    // Pausing removes every registration; resuming restores them.
    if (programPaused) {
        return;
    }
    // Keyboard raw input is wanted in every setup, not only with multi keyboard: the watchdog
    // tells from it whether the system has removed the low-level keyboard hook.
    const KeyboardListenerChange change =
        keyboardListenerChange(ownWindowInFront(), !keyboardAssignmentPhase().empty(),
                               viewKeyboardAssignmentsWindow.load() != nullptr,
                               !rawKeyInputListenerTempDisabled.load(), true);
    if (change == KeyboardListenerChange::Remove) {
        unregisterKeyboardRawInputListener();
        rawKeyInputListenerTempDisabled = true;
    } else if (change == KeyboardListenerChange::Register) {
        registerKeyboardRawInputListener();
        rawKeyInputListenerTempDisabled = false;
    }
    // Shown from outside (window_names.h); the rule runs only when something changed.
    showValue(static_cast<HWND>(rawInputKeyboardWnd.load()), KEYBOARD_LISTENING_PROPERTY,
              rawKeyInputListenerTempDisabled.load() ? 0 : 1);
}

void requestKeyboardListenerCheck() {
    // Without the window (not started yet, or its thread is being started again) the new
    // thread applies the rule when it starts.
    if (HWND window = static_cast<HWND>(rawInputKeyboardWnd.load())) {
        PostMessageA(window, WM_CHECK_KEYBOARD_LISTENER, 0, 0);
    }
}
