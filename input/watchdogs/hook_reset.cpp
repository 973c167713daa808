// The rebuild of hooks and listeners; see hook_reset.h. Main thread.
#include "input/watchdogs/hook_reset.h"

#include "input/multi_mouse/mouse_registry.h"
#include "input/watchdogs/watchdogs.h"
#include "state/globals.h"

void resetHooksAndListenersWith(HookResetSystem& system) {
    if (programPaused) {
        return;
    }
    lastAttemptedHookAndRawInputInstall = system.nowMs();
    // The library's hook has stopped asking: remove it, so the keyboard-input thread installs
    // it again on the next key of a second keyboard.
    if (lowLevelKeyHookEventsWithoutDllHookEvent > KEY_LIBRARY_SILENT_LIMIT) {
        system.uninstallKeyHookLibrary();
        dllKeyHookInstalled = false;
    }
    system.removeProgramHooks();
    system.unregisterAllListeners();
    system.sleepMs(HOOK_RESET_SETTLE_MS);
    hookCallbackLock = false;
    hookCallbackLockLastSet = 0;
    // Keyboard raw input serves the watchdog in every setup, not only multi keyboard.
    if (!rawKeyInputListenerTempDisabled) {
        system.registerKeyboardRawInput();
    }
    if (system.mouseListenerWindowExists()) {
        system.setUpMouseListenerWindow();
    } else {
        system.startMouseInputThread();
    }
    system.installHooks();
    resetMouseBitFlags();
}
