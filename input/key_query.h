// The keyboard-input thread's answer to the keyboard-hook library's question whether to
// swallow a key (WM_KEY_HOOK_QUERY). Keyboard-input thread.
#pragma once

#include <cstdint>

// 1: swallow the key; 0: let it pass. keystrokeFlags are the hook's flags (bit 31: release).
int answerKeyHookQuery(uint16_t virtualKey, uint32_t keystrokeFlags);
