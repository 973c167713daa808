// Values a window shows in its properties; see window_properties_win32.h.
#include "support/window_properties_win32.h"

uintptr_t shownValue(HWND window, const char* property) {
    // A property that was never set reads as null, hence 0; the value rides in the HANDLE slot
    // without being a handle.
    return reinterpret_cast<uintptr_t>(GetPropA(window, property));
}

void showValue(HWND window, const char* property, uintptr_t value) {
    SetPropA(window, property, reinterpret_cast<HANDLE>(value));
}

void countShown(HWND window, const char* property) {
    showValue(window, property, shownValue(window, property) + 1);
}

void showChangedValue(HWND window, const char* property, uintptr_t value, uintptr_t& shown) {
    // When shown starts at 0, a value of 0 is never set, which matches an unset property reading
    // 0.
    if (value != shown) {
        showValue(window, property, value);
        shown = value;
    }
}
