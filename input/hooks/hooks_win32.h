// Installing and removing the program's low-level keyboard hook and its WinEvent hooks. Main
// thread: a WinEvent hook is called on, and removed by, the thread that installed it.
#pragma once

// The low-level keyboard hook, the foreground WinEvent hook and, with open-on-current-work-screen
// on, window placement's hooks; their handles are kept in the program object.
void installHooks();
// Removes every hook of the program, the key-hook library's included.
void uninstallHooks();
