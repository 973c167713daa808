// The rebuild of hooks and listeners; see hook_reset.h. Main thread.
#include "input/hook_reset.h"

#include "engine/globals.h"
#include "input/watchdogs.h"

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
    if (multiKeyboardEnabled && !rawKeyInputListenerTempDisabled) {
        system.registerKeyboardRawInput();
    }
    if (system.mouseListenerWindowExists()) {
        system.setUpMouseListenerWindow();
    } else {
        system.startMouseInputThread();
    }
    system.installHooks();
    for (int32_t m = 0; m < mouseCount && m < MAX_DEVICES; ++m) {
        mouseButtonDownBits[m] = 0;
    }
}
