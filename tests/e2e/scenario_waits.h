// Waits of the end-to-end scenarios that pump the test's own windows meanwhile.
#pragma once

#include <windows.h>

#include <string>

#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"

namespace e2e {

// Keeps the test's windows served for the time: for what nothing outside shows the end of.
inline void pumpFor(DWORD ms) {
    waits::pollUntil([] { return false; }, ms, driver::pumpMessages, 10);
}

// Waits until the pointer reads back at the point.
inline ::testing::AssertionResult cursorAt(POINT expected) {
    return waits::waitUntil(
        [expected] {
            const POINT p = driver::cursorPosition();
            return p.x == expected.x && p.y == expected.y;
        },
        5000, "the pointer at " + std::to_string(expected.x) + "," + std::to_string(expected.y),
        driver::pumpMessages, 10);
}

}  // namespace e2e
