// Definitions of the program-wide state that holds system records.
#include "state/globals_win32.h"

CURSORINFO ghostCursors[MAX_DEVICES] = {};
std::mutex ghostCursorsMutex;
NOTIFYICONDATAA nid = {};
std::mutex nidMutex;
