// The keyboard-input thread's answer to the keyboard-hook library's question whether to
// swallow a key (WM_KEY_HOOK_QUERY), and the wait of a redirected key's copy for its window.
// Keyboard-input thread.
#pragma once

#include <cstdint>
#include <string>

#include "input/multi_keyboard/keyboard_input_services.h"
#include "state/decision_records.h"
#include "support/cross_process_messages.h"
#include "support/handles.h"

// 1: swallow the key; 0: let it pass. Only a decision made for the asking thread's key answers.
int answerKeyHookQuery(const KeyHookQuestion& question);
// The library's question is being answered: a copy queued now waits until it has its answer.
bool questionInHand();
// Forgets the last key asked about, as at start and after Restore Defaults.
void forgetLastQueriedKey();

// How long a decision waits for the question of its key. An application asks only once it
// takes the key from its queue, which a busy machine delays far past 50 ms, and one without the
// library (another bitness, a higher integrity level) never asks. A decision answers only its
// own thread's question, so a long life never lets it take another application's key; a swallow
// decision that aged out first would let the key be typed. A pass decision that ages out costs
// only the pull's wait; a sent copy's pass lives as a swallow decision does, since keys of its
// keyboard follow the copy until its question came.
inline constexpr int64_t PASS_DECISION_LIFETIME_MS = 50;
inline constexpr int64_t SWALLOW_DECISION_LIFETIME_MS = 1000;

// The longest a redirected key's copy waits for its window to come in front and take the
// keyboard focus; past it the copy is dropped and the drop is logged: it never goes to another
// window.
inline constexpr int64_t REDIRECT_WAIT_LIMIT_MS = 1000;
// The warning for a dropped copy, naming its key.
std::string redirectDroppedLine(uint16_t virtualKey);

// Inside the question of this very key from the thread the key was decided for, answers it now
// (swallow) and takes its decision: the application waits for the answer while the key's window
// comes forward.
void answerQuestionOfRedirectedKey(const KeyboardDecisionRecord& decided,
                                   KeyboardInputServices& services);
// Waits until `target` (when not null) is in front with the keyboard focus, answering the
// library's questions meanwhile, at most until REDIRECT_WAIT_LIMIT_MS after sinceMs. False when
// it did not come.
bool waitForRedirectWindow(WindowHandle target, int64_t sinceMs, KeyboardInputServices& services);
// One step of a wait of the keyboard-input thread: the keyboard records that came are decided,
// the library's questions answered.
void waitStep(KeyboardInputServices& services);
// Decides the keyboard records still queued; one that decides the key of the question in hand
// answers that question at once.
void decideQueuedKeys(KeyboardInputServices& services);
// Queues a decision for the thread's key (ms of the services' clock).
void queueKeyDecision(uint16_t virtualKey, int32_t decision, int64_t nowMs, uint32_t thread);
void queueKeyDecision(const KeyboardDecisionRecord& record);
// Whether a decision of the keyboard still waits for the question of a thread the `decided` key
// may have gone to (its thread or otherThread), at its time: a re-sent copy's, or a following
// key's. A key of that keyboard typed meanwhile must follow it.
bool keyboardDecisionWaits(int32_t keyboard, const KeyboardDecisionRecord& decided);
