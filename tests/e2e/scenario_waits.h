// Bounded waits of the end-to-end scenarios that pump the test's own windows meanwhile.
#pragma once

#include <windows.h>

#include <functional>

#include "tests/driver/driver.h"

namespace e2e {

// Pumps the test's messages until the condition holds or the time is up; the last answer.
inline bool waitFor(const std::function<bool()>& condition, DWORD timeoutMs = 5000) {
    return driver::pumpUntil(condition, timeoutMs);
}

inline void pumpFor(DWORD ms) {
    waitFor([] { return false; }, ms);
}

// Waits until the pointer reads back at the point.
inline bool cursorAt(POINT expected) {
    return waitFor([expected] {
        const POINT p = driver::cursorPosition();
        return p.x == expected.x && p.y == expected.y;
    });
}

}  // namespace e2e
