// Exports of the keyboard-hook library: a desktop-wide keyboard hook that asks the window set
// by InstallKeyHookDLL whether to swallow each keystroke. The window is published for the
// session in a record only the installing program may write (key_target_record.h). Install
// refuses (FALSE) while this process holds a hook for a live window of its own, and when another
// program holds the session's record (last error ERROR_ALREADY_EXISTS or ERROR_ACCESS_DENIED).
#pragma once

#include <windows.h>

// The hook's question to the target window, WM_KEY_HOOK_QUERY, is in the table of messages
// that other processes send to Corvane's windows.
#include "support/cross_process_messages.h"

#ifdef CORVANE_HELPER_BUILD
#define CORVANE_HELPER_API extern "C" __declspec(dllexport)
#else
#define CORVANE_HELPER_API extern "C" __declspec(dllimport)
#endif

CORVANE_HELPER_API BOOL InstallKeyHookDLL(HWND target);
CORVANE_HELPER_API BOOL UninstallKeyHookDLL();
