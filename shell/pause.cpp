// Pausing and resuming; see pause.h. Caller's thread.
#include "shell/pause.h"

#include "input/ghost_pointer/ghost_state.h"
#include "state/device_slots.h"
#include "state/globals.h"
#include "state/thread_messages.h"

const char* const PAUSED_NOTIFICATION = "Corvane Disabled";
const char* const RESUMED_NOTIFICATION = "Corvane Enabled";

namespace {

// WinEvent hooks can only be removed by the thread that installed them: the main thread.
void removeHooksOnMainThread(PauseSystem& system) {
    if (system.onMainThread() || !system.postSpecialRequest(SPECIAL_MESSAGE_PAUSE_HOOKS)) {
        system.removeHooksForPause();
    }
}

void pause(PauseSystem& system) {
    removeHooksOnMainThread(system);
    system.removeRawInputRegistrations();
    // The reset asked for by a later resume is then carried out at once.
    lastAttemptedHookAndRawInputInstall = 0;
    for (int32_t i = 0; i < boundedCount(mouseCount); ++i) {
        if (isGhostCursorVisible[i]) {
            system.hideGhostCursor(i);
        }
    }
}

void resume(PauseSystem& system) {
    system.postSpecialRequest(SPECIAL_MESSAGE_RESET_HOOKS);
    for (int32_t i = 0; i < boundedCount(mouseCount); ++i) {
        if (isGhostCursorVisible[i] && i != currentMouse && onScreen[i] >= 0) {
            system.showGhostCursor(i);
        }
    }
}

}  // namespace

void setProgramPausedWith(PauseSystem& system, bool paused) {
    programPaused = paused;
    if (paused) {
        pause(system);
    } else {
        resume(system);
    }
    if (WindowHandle gui = guiWnd.load()) {
        system.updateConfigSwitch(gui);
    }
    if (WindowHandle notification = notificationWindow.load()) {
        system.closeNotification(notification);
    }
    if (screenOfMouse(currentMouse.load()) >= 0) {
        system.showNotification(paused ? PAUSED_NOTIFICATION : RESUMED_NOTIFICATION);
    }
}
