// The answer to the keyboard-hook library's question. The question itself shows that the
// library's hook is alive. Keyboard-input thread.
#include "input/key_query.h"

#include "engine/globals.h"

// Not built yet: every key passes.
int answerKeyHookQuery(uint16_t, uint32_t) {
    lowLevelKeyHookEventsWithoutDllHookEvent = 0;
    return 0;
}
