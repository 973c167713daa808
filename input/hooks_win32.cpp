// Installing and removing the low-level and WinEvent hooks. Main thread.
#include "engine/corvane.h"
#include "engine/globals.h"
#include "input/hook_procedures_win32.h"
#include "input/key_hook_binding.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "monitors/window_events_win32.h"

namespace {

// Another program's window came in front: window placement, and keyboard raw input follows.
void CALLBACK foregroundChanged(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                LONG child, DWORD thread, DWORD time) {
    HandleWinChangeForegroundEvent(hook, event, window, object, child, thread, time);
    requestKeyboardListenerCheck();
}

}  // namespace

void Corvane::InstallHooks() {
    keyboardHookHandle = SetWindowsHookExA(WH_KEYBOARD_LL, MyKeyCallback, nullptr, 0);
    foregroundEventHook =
        hookWinEvents(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, foregroundChanged);
    if (openOnCurrentWorkScreen) {
        InstallWindowRepositioningHooks();
    }
}

void Corvane::UninstallHooks() {
    UnhookWindowsHookEx(mouseHookHandle);
    UnhookWindowsHookEx(keyboardHookHandle);
    UnhookWinEvent(foregroundEventHook);
    UninstallWindowRepositioningHooks();
    uninstallDllKeyHook();
}
