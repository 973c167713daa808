// Exports of the keyboard-hook library: a desktop-wide keyboard hook that asks the window set
// by InstallKeyHookDLL whether to swallow each keystroke.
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
