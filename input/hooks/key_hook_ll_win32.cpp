// The low-level keyboard hook: reads the system's record and hands it to the rules. Main thread.
#include "input/hooks/hook_procedures_win32.h"
#include "input/hooks/hook_timing_win32.h"
#include "input/hooks/key_hook_logic.h"
#include "input/hooks/key_hook_services_win32.h"
#include "state/corvane.h"
#include "support/hook_scope.h"

LRESULT CALLBACK MyKeyCallback(int code, WPARAM message, LPARAM event) {
    KeyVerdict verdict = KeyVerdict::Pass;
    {
        const HookTimer timer(HookEventKind::Key);
        const HookCallbackScope scope;
        KeyHookEvent plain;
        if (code == HC_ACTION && event != 0) {
            const auto* record = reinterpret_cast<const KBDLLHOOKSTRUCT*>(event);
            plain.virtualKey = record->vkCode;
            plain.scanCode = record->scanCode;
            plain.flags = record->flags;
            // Wine leaves LLKHF_ALTDOWN out of the hook's flags; the key state says the same.
            if ((message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) &&
                GetAsyncKeyState(VK_MENU) < 0) {
                plain.flags |= LLKHF_ALTDOWN;
            }
            plain.extraInfo = static_cast<uint64_t>(record->dwExtraInfo);
        }
        verdict = handleKeyHookEvent(code == HC_ACTION && event != 0, message, plain,
                                     systemKeyHookServices());
    }
    if (verdict == KeyVerdict::Swallow) {
        return 1;
    }
    return CallNextHookEx(Corvane::Instance()->keyboardHookHandle, code, message, event);
}
