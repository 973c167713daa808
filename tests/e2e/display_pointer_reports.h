// Wine hands what the display reports of its own pointer (after SetCursorPos, or when a window
// under it comes or goes) to the low-level mouse hooks as a move that was not injected, with
// nothing that tells it from a real mouse's. It reports only to a window that lies under the
// pointer, and only once that window's thread reads it. A scenario that warps the pointer waits
// until the report has gone through Corvane's hook, so that it cannot arrive after the
// scenario's next move and take the mouse back.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/driver/mouse_hook_thread.h"

namespace e2e {

// The last point the display reported, packed, and how many reports came.
inline std::atomic<uint64_t> lastDisplayReport{0};
inline std::atomic<unsigned> displayReports{0};

inline uint64_t packedPoint(POINT p) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32) | static_cast<uint32_t>(p.y);
}

// Notes each move that was not injected once the hooks after it (Corvane's) have had it.
inline LRESULT CALLBACK noteDisplayReport(int code, WPARAM message, LPARAM data) {
    const LRESULT result = CallNextHookEx(nullptr, code, message, data);
    const auto* move = reinterpret_cast<const MSLLHOOKSTRUCT*>(data);
    if (code == HC_ACTION && message == WM_MOUSEMOVE && (move->flags & LLMHF_INJECTED) == 0) {
        lastDisplayReport = packedPoint(move->pt);
        ++displayReports;
    }
    return result;
}

// Warps the display's pointer to the point, a step aside first (Wine moves it only when the
// position changes), and waits until the report of the warp went through Corvane's hook, when
// a window lies under the point; fails at the time limit.
inline ::testing::AssertionResult warpThePointerTo(POINT p, DWORD timeoutMs) {
    // Installed now, after Corvane's hook, the test's own hook comes first in the chain.
    const driver::MouseHookThread hook(noteDisplayReport);
    const unsigned before = displayReports;
    SetCursorPos(p.x + 1, p.y);
    SetCursorPos(p.x, p.y);
    if (WindowFromPoint(p) == GetDesktopWindow()) {
        return ::testing::AssertionSuccess();  // no window to report to
    }
    return waits::waitUntil(
        [&] { return displayReports != before && lastDisplayReport == packedPoint(p); }, timeoutMs,
        "the display's report of its pointer at " + std::to_string(p.x) + "," +
            std::to_string(p.y) + " through the hooks",
        driver::pumpMessages, 5);
}

}  // namespace e2e
