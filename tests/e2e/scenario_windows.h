// The ordinary top-level windows that the end-to-end scenarios own and work in.
#pragma once

#include <windows.h>

#include "tests/driver/driver.h"

namespace e2e {

// A visible, overlapped window of the test at the rectangle, of its own class with the given
// window procedure (registered on first use).
inline HWND scenarioWindow(const char* className, WNDPROC procedure, const char* title,
                           const RECT& at) {
    driver::registerWindowClass(className, procedure);
    return CreateWindowExA(0, className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, at.left, at.top,
                           at.right - at.left, at.bottom - at.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

}  // namespace e2e
