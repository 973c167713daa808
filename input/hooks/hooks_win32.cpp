// Installing and removing the low-level and WinEvent hooks. Main thread.
#include "input/hooks/hooks_win32.h"

#include "input/hooks/hook_procedures_win32.h"
#include "input/hooks/key_hook_binding.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "monitors/window_events_win32.h"
#include "state/corvane.h"
#include "state/globals.h"

namespace {

// Another program's window came in front: window placement, and keyboard raw input follows.
void CALLBACK foregroundChanged(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                LONG child, DWORD thread, DWORD time) {
    // The window-placement handler runs first; the keyboard listener check is only requested here,
    // not run.
    HandleWinChangeForegroundEvent(hook, event, window, object, child, thread, time);
    requestKeyboardListenerCheck();
}

}  // namespace

void installHooks() {
    Corvane* program = Corvane::Instance();
    // Module null and thread 0 give a system-wide low-level hook; the system calls it on this
    // installing thread, so this thread must keep pumping messages.
    program->keyboardHookHandle = SetWindowsHookExA(WH_KEYBOARD_LL, MyKeyCallback, nullptr, 0);
    program->foregroundEventHook =
        hookWinEvents(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, foregroundChanged);
    // Installed only while the option is on; uninstallHooks removes the repositioning hooks
    // whether or not they were installed.
    if (openOnCurrentWorkScreen) {
        installWindowRepositioningHooks();
    }
}

void uninstallHooks() {
    Corvane* program = Corvane::Instance();
    UnhookWindowsHookEx(program->mouseHookHandle);
    UnhookWindowsHookEx(program->keyboardHookHandle);
    UnhookWinEvent(program->foregroundEventHook);
    uninstallWindowRepositioningHooks();
    // uninstallDllKeyHook may run on any thread, so the library's hook is removed here directly
    // rather than by a request.
    uninstallDllKeyHook();
}
