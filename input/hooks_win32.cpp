// Installing and removing the low-level and WinEvent hooks. Main thread.
#include "engine/corvane.h"
#include "engine/globals.h"
#include "input/hook_procedures_win32.h"
#include "input/key_hook_binding.h"
#include "monitors/window_events_win32.h"

namespace {

// Callbacks run on the installing thread's message loop, never for this program's windows.
HWINEVENTHOOK hookWinEvents(DWORD first, DWORD last, WINEVENTPROC handler) {
    return SetWinEventHook(first, last, nullptr, handler, 0, 0,
                           WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

}  // namespace

void Corvane::InstallHooks() {
    keyboardHookHandle = SetWindowsHookExA(WH_KEYBOARD_LL, MyKeyCallback, nullptr, 0);
    foregroundEventHook = hookWinEvents(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND,
                                        HandleWinChangeForegroundEvent);
    if (openOnCurrentWorkScreen) {
        createDestroyEventHook = hookWinEvents(EVENT_OBJECT_CREATE, EVENT_OBJECT_DESTROY,
                                               HandleWinCreateDestroyWindowEvent);
        moveSizeEndEventHook = hookWinEvents(EVENT_SYSTEM_MOVESIZEEND, EVENT_SYSTEM_MOVESIZEEND,
                                             HandleWinMoveSizeEndEvent);
        minimiseEndEventHook = hookWinEvents(EVENT_SYSTEM_MINIMIZEEND, EVENT_SYSTEM_MINIMIZEEND,
                                             HandleWinMinimiseEndEvent);
    }
}

void Corvane::UninstallHooks() {
    UnhookWindowsHookEx(mouseHookHandle);
    UnhookWindowsHookEx(keyboardHookHandle);
    UnhookWinEvent(foregroundEventHook);
    UnhookWinEvent(createDestroyEventHook);
    UnhookWinEvent(moveSizeEndEventHook);
    UnhookWinEvent(minimiseEndEventHook);
    uninstallDllKeyHook();
}
