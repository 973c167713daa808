// Installing and removing the low-level and WinEvent hooks. Main thread.
#include "engine/corvane.h"
#include "engine/globals.h"
#include "input/hook_procedures_win32.h"
#include "input/key_hook_binding.h"
#include "monitors/window_events_win32.h"

void Corvane::InstallHooks() {
    keyboardHookHandle = SetWindowsHookExA(WH_KEYBOARD_LL, MyKeyCallback, nullptr, 0);
    foregroundEventHook = hookWinEvents(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND,
                                        HandleWinChangeForegroundEvent);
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
