// The reset of the input state its features' own files keep; see input_state_defaults.h.
#include "input/input_state_defaults.h"

#include "input/focus_return/keyboard_focus_return_due.h"
#include "input/hooks/key_hook_logic.h"
#include "input/hooks/question_admission.h"
#include "input/hooks/key_query.h"
#include "input/multi_keyboard/key_path.h"
#include "input/multi_keyboard/raw_keyboard_processing.h"
#include "input/watchdogs/watchdogs.h"

void resetInputStateForDefaults() {
    forgetLastQueriedKey();
    forgetPullWaits();
    forgetSystemKeyRelease();
    forgetKeyboardFocusReturnDue();
    resetKeyboardRawInputTime();
    forgetCopiesOnTheirWay();
    resetWatchdogCounts();
}
