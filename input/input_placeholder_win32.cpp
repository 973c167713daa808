// Stand-ins for the hook reset, the foreground check and pointer moves until the input engine
// lands. Their callers' threads.
#include "engine/engine_calls_win32.h"

void resetHooksAndListeners() {}
void checkForegroundWindowAsync(bool) {}

void moveMouseAsync(int x, int y, bool) {
    SetCursorPos(x, y);
}
