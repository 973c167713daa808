// The low-level hook procedures: the mouse hook runs on the mouse-input thread, the keyboard
// hook on the main thread.
#pragma once

#include <windows.h>

LRESULT CALLBACK MyMouseCallback(int code, WPARAM message, LPARAM event);
LRESULT CALLBACK MyKeyCallback(int code, WPARAM message, LPARAM event);
