// The low-level mouse hook: reads the system's record and hands it to the rules. Mouse-input
// thread.
#include "input/hooks/hook_procedures_win32.h"
#include "input/hooks/hook_timing_win32.h"
#include "input/hooks/mouse_hook_logic.h"
#include "input/mouse_input_services.h"
#include "state/corvane.h"
#include "support/hook_scope.h"
#include "support/input_win32.h"

LRESULT CALLBACK MyMouseCallback(int code, WPARAM message, LPARAM event) {
    HHOOK hook = Corvane::Instance()->mouseHookHandle.load();
    // Only HC_ACTION events with a record go to the rules; any other code, or a null record, goes
    // straight on to the next hook.
    if (code != HC_ACTION || event == 0) {
        return CallNextHookEx(hook, code, message, event);
    }
    HookVerdict verdict = HookVerdict::Pass;
    {
        // Timer and scope end with this block, before the verdict is acted on.
        const HookTimer timer(mouseHookEventKind(message));
        const HookCallbackScope scope;
        const auto* record = reinterpret_cast<const MSLLHOOKSTRUCT*>(event);
        verdict = handleMouseHookEvent(message, toMouseHookEvent(*record), mouseInputServices());
    }
    if (verdict == HookVerdict::Swallow) {
        // A nonzero return swallows the event: later hooks and the target window never see it.
        return 1;
    }
    // Code 0 is HC_ACTION, the only code that reaches here.
    return CallNextHookEx(hook, 0, message, event);
}
