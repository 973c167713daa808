// The keyboard-input thread's answer to the keyboard-hook library's question whether to
// swallow a key (WM_KEY_HOOK_QUERY), and the wait of a redirected key for its moment.
// Keyboard-input thread.
#pragma once

#include <cstdint>

#include "input/multi_keyboard/keyboard_input_services.h"
#include "support/handles.h"

// 1: swallow the key; 0: let it pass. keystrokeFlags are the hook's flags (bit 31: release).
int answerKeyHookQuery(uint16_t virtualKey, uint32_t keystrokeFlags);
// Forgets the last key asked about, as at start and after Restore Defaults.
void forgetLastQueriedKey();

// How long a decision waits for the question of its key. The application asks only once it takes
// the key from its queue, which a busy machine delays far past 50 ms: a swallow decision that
// aged out first would let the key be typed, so it waits as long as a redirect may. A pass
// decision that ages out costs only the pull's wait, and a stale one must not answer a later
// press of the same key that is to be swallowed.
inline constexpr int64_t PASS_DECISION_LIFETIME_MS = 50;
inline constexpr int64_t SWALLOW_DECISION_LIFETIME_MS = 1000;

// The longest a redirected key waits for its moment; past it the key is sent anyway and the
// wait is logged.
inline constexpr int64_t REDIRECT_WAIT_LIMIT_MS = 1000;
// The longest a redirected key waits, once its window is in front, for the question of the
// application that had the original key.
inline constexpr int64_t REDIRECT_QUESTION_WAIT_MS = 250;

// Waits until the redirected key can be sent again: `target` (when not null) is the window in
// front, and the question of the original key has had its answer (swallow), so that the
// question of the copy cannot take it. Answers the library's questions meanwhile. Inside the
// question of this very key the answer is given at once. False when the limit was reached; the
// decision is then forgotten and the wait is logged.
bool waitForRedirectMoment(uint16_t virtualKey, WindowHandle target,
                           KeyboardInputServices& services);
