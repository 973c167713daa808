// The low-level mouse hook. For now it only tells the raw-input side that hook events arrive
// and passes every event on. Mouse-input thread.
#include "engine/corvane.h"
#include "engine/globals.h"
#include "input/hook_procedures_win32.h"

LRESULT CALLBACK MyMouseCallback(int code, WPARAM message, LPARAM event) {
    if (code == HC_ACTION && multiMouseEnabled && mouseCount >= 2 && !programPaused) {
        mouseRawInputEventsWithoutHook = 0;
        ++mouseHookEventsWithoutRawInput;
    }
    return CallNextHookEx(Corvane::Instance()->mouseHookHandle, code, message, event);
}
