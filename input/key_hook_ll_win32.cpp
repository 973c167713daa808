// The low-level keyboard hook. Main thread.
#include "engine/corvane.h"
#include "engine/globals.h"
#include "engine/log_messages.h"
#include "input/hook_procedures_win32.h"
#include "input/watchdogs.h"

// Not built yet: only the watchdog hears of the key; every key is passed on.
LRESULT CALLBACK MyKeyCallback(int code, WPARAM message, LPARAM event) {
    const bool counting = multiKeyboardEnabled && keyboardCount >= 2 && !programPaused &&
                          !rawKeyInputListenerTempDisabled;
    if (keyHookWatchdog(counting)) {
        watchdogDetectorStep(LOG_KEY_RAW_INPUT_FAILURE);
    }
    return CallNextHookEx(Corvane::Instance()->keyboardHookHandle, code, message, event);
}
