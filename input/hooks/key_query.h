// The keyboard-input thread's answer to the keyboard-hook library's question whether to
// swallow a key (WM_KEY_HOOK_QUERY). Keyboard-input thread.
#pragma once

#include "support/cross_process_messages.h"

// 1: swallow the key; 0: let it pass. Only a decision made for the asking thread's key answers.
int answerKeyHookQuery(const KeyHookQuestion& question);
// Forgets the last key asked about, as at start and after Restore Defaults.
void forgetLastQueriedKey();
