// Waits of the end-to-end scenarios that pump the test's own windows meanwhile.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "tests/common/wait_checks.h"
#include "state/window_names.h"
#include "tests/driver/driver.h"
#include "tests/e2e/portable_corvane.h"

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

// Moves the mouse to the point, on another monitor than the one Corvane shows the mouse on, and
// waits until Corvane shows the point's monitor. A move within the monitor shown changes nothing
// a wait could see, so it fails at once.
inline ::testing::AssertionResult moveMouseOntoMonitorAt(const PortableCorvane& corvane,
                                                         POINT point, DWORD timeoutMs) {
    const auto monitor =
        reinterpret_cast<uintptr_t>(MonitorFromPoint(point, MONITOR_DEFAULTTONULL));
    const std::string where = "monitor " + std::to_string(monitor) + " (of " +
                              std::to_string(point.x) + "," + std::to_string(point.y) + ")";
    if (corvane.shownBy(MOUSE_LISTENER_CLASS, MOUSE_MONITOR_PROPERTY) == monitor) {
        return ::testing::AssertionFailure() << "Corvane shows the mouse on " << where
                                             << " already: no wait could show a move there";
    }
    driver::injectMouseMove(point.x, point.y);
    if (corvane.waitUntilShown(MOUSE_LISTENER_CLASS, MOUSE_MONITOR_PROPERTY, monitor, timeoutMs)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "Corvane did not take the mouse onto " << where << " within " << timeoutMs
           << " ms; it shows monitor "
           << corvane.shownBy(MOUSE_LISTENER_CLASS, MOUSE_MONITOR_PROPERTY);
}

}  // namespace e2e
