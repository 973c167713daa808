// The main thread's message loop; see main_loop.h. Main thread.
#include "shell/main_loop.h"

#include "state/globals.h"
#include "state/thread_messages.h"

namespace {

void handle(MessagePump& pump, const ThreadMessage& m) {
    if (m.message != WM_MAIN_THREAD_REQUEST) {
        pump.dispatchCurrent();
        return;
    }
    // Both values travel as signed 32-bit numbers in the low halves.
    const int32_t first = static_cast<int32_t>(static_cast<uint32_t>(m.wParam));
    const int32_t second = static_cast<int32_t>(static_cast<uint32_t>(m.lParam));
    if (first == SPECIAL_MESSAGE_WPARAM) {
        pump.specialRequest(second);
    } else {
        pump.moveMouse(first, second);
    }
}

}  // namespace

void runMainLoop(MessagePump& pump) {
    while (!exitOnNextEvent) {
        if (!pump.waitNext() || pump.current().message == QUIT_MESSAGE) {
            return;
        }
        handle(pump, pump.current());
        // Serve whatever queued up meanwhile; a WM_QUIT among it ends the loop too.
        while (!exitOnNextEvent && pump.peekNext()) {
            if (pump.current().message == QUIT_MESSAGE) {
                return;
            }
            handle(pump, pump.current());
        }
    }
}

SpecialAction decideSpecialMessage(int32_t command, int64_t nowMs, int64_t lastResetAttemptMs,
                                   bool paused) {
    switch (command) {
        case SPECIAL_MESSAGE_RESET_HOOKS:
            return nowMs - lastResetAttemptMs > HOOK_RESET_INTERVAL_MS
                       ? SpecialAction::ResetHooksAndListeners
                       : SpecialAction::None;
        case SPECIAL_MESSAGE_PAUSE_HOOKS:
            // A resume that came in between has asked for a reset instead.
            return paused ? SpecialAction::RemoveHooksForPause : SpecialAction::None;
        case SPECIAL_MESSAGE_PLACEMENT_HOOKS_ON:
            // Paused, the program holds no WinEvent hooks; the resume's reset installs them.
            return paused ? SpecialAction::None : SpecialAction::InstallPlacementHooks;
        case SPECIAL_MESSAGE_PLACEMENT_HOOKS_OFF:
            return SpecialAction::RemovePlacementHooks;
        case SPECIAL_MESSAGE_MOUSE_LISTENER_ENDED:
            return SpecialAction::RestartMouseListener;
        case SPECIAL_MESSAGE_KEYBOARD_LISTENER_ENDED:
            return SpecialAction::RestartKeyboardListener;
        default:
            return SpecialAction::None;
    }
}
