// Stand-in for the hook reset until the watchdogs land. Main thread.
#include "engine/engine_calls_win32.h"

void resetHooksAndListeners() {}
