// The low-level mouse hook (WH_MOUSE_LL). Mouse-input thread.
#pragma once

#include <windows.h>

LRESULT CALLBACK MyMouseCallback(int code, WPARAM message, LPARAM event);
