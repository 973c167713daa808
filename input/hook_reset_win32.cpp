// The reset of hooks and listeners. Main thread.
#include "input/hook_reset_win32.h"

// Not built yet: nothing is reinstalled.
void resetHooksAndListeners() {}
