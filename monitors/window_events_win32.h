// Window placement's out-of-context WinEvent hooks and their handlers, which read the event and
// hand it to the placement rules. The handlers run on the main thread, which installs the hooks.
#pragma once

#include <windows.h>

// Another program's window came in front; the input layer installs the foreground hook.
void CALLBACK HandleWinChangeForegroundEvent(HWINEVENTHOOK hook, DWORD event, HWND window,
                                             LONG object, LONG child, DWORD thread, DWORD time);

// Window placement's WinEvent hooks on, after recording every top-level window's placement, or
// off, forgetting the recorded placements. Main thread: the hooks live as long as their thread.
void switchWindowPlacementHooks(bool on);

// The WinEvent hooks of window placement (window created or destroyed, moved or sized, restored
// from minimised); their handles are kept in the program object. Main thread, which removes them
// too.
void installWindowRepositioningHooks();
// Each handle is cleared as its hook goes.
void uninstallWindowRepositioningHooks();

// Hooks one range of WinEvents out of context, skipping this program's own windows; the handler
// runs on the calling thread's message loop.
HWINEVENTHOOK hookWinEvents(DWORD first, DWORD last, WINEVENTPROC handler);
