// Exports of the keyboard-hook library: a desktop-wide keyboard hook that asks the window set
// by InstallKeyHookDLL whether to swallow each keystroke. The window is published for the
// session in a record only the installing program may write (key_target_record.h). Install
// refuses (FALSE) while this process holds a hook for a live window of its own, and when the
// session's record exists already and is not taken over (an ended copy's record is): last error
// ERROR_BUSY while a copy of the program that may have made it still runs or the record cannot
// be opened for writing (worth trying again later), ERROR_ALREADY_EXISTS when another account or
// a lower integrity level made it (never used).
#pragma once

#include <windows.h>

// The hook's question to the target window, WM_KEY_HOOK_QUERY, is in the table of messages
// that other processes send to Corvane's windows.
#include "support/cross_process_messages.h"
// The layout the library speaks, KEY_TARGET_LAYOUT.
#include "hooklib/key_target_record.h"

#ifdef CORVANE_HELPER_BUILD
#define CORVANE_HELPER_API extern "C" __declspec(dllexport)
#else
#define CORVANE_HELPER_API extern "C" __declspec(dllimport)
#endif

CORVANE_HELPER_API BOOL InstallKeyHookDLL(HWND target);
CORVANE_HELPER_API BOOL UninstallKeyHookDLL();
// The layout of the record and question this library speaks (KEY_TARGET_LAYOUT). A program looks
// it up by name rather than importing it: an older library lacks it, and a missing import would
// keep the program from starting at all.
CORVANE_HELPER_API DWORD KeyHookLayout();
