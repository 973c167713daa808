// What a window of the program shows from outside in its properties (the names are in
// state/window_names.h), so that the end-to-end tests wait on the program's state itself. A
// property is set in a round trip to the window server: set one only when its value changes,
// never for each input event. Any thread of the window's process.
#pragma once

#include <windows.h>

#include <cstdint>

// The property's value; 0 while it is not set.
uintptr_t shownValue(HWND window, const char* property);
// Sets the property to the value.
void showValue(HWND window, const char* property, uintptr_t value);
// Sets the property's count one higher.
void countShown(HWND window, const char* property);
// Sets the property to the value unless `shown`, the value last set through it, is that value
// already; for a value looked at often and changed seldom.
void showChangedValue(HWND window, const char* property, uintptr_t value, uintptr_t& shown);
