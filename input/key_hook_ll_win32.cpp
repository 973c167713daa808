// The low-level keyboard hook. Main thread.
#include "engine/corvane.h"
#include "engine/globals.h"
#include "input/hook_procedures_win32.h"

// Not built yet: tells the raw-input side that hook events arrive and passes every key on.
LRESULT CALLBACK MyKeyCallback(int code, WPARAM message, LPARAM event) {
    keyRawInputEventsWithoutHook = 0;
    return CallNextHookEx(Corvane::Instance()->keyboardHookHandle, code, message, event);
}
