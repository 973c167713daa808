// The multi-mouse engine. Mouse-input thread, and short tasks it starts.
#include "input/multi_mouse_win32.h"

// Not built yet: no multi-mouse decision swallows.
bool determineMouseRawInputResult(WPARAM, LPARAM) {
    return false;
}

// Not built yet: no benchmark is saved.
void checkForBenchmarkSaveNeeded() {}
