// The per-screen records of window rectangles. Any thread.
#include "monitors/window_restore_records.h"

#include <algorithm>
#include <mutex>

#include "state/device_slots.h"
#include "state/globals.h"

namespace {

// Every index into windowRestorePositions passes through this check, so a screen outside 0 to
// MAX_DEVICES - 1 is dropped before the lock is taken.
bool inRange(int32_t screen) {
    return screen >= 0 && screen < MAX_DEVICES;
}

}  // namespace

void recordWindowRect(int32_t screen, WindowHandle window, const RectI& rect, bool onlyWhenNew) {
    if (!inRange(screen)) {
        return;
    }
    std::lock_guard<std::mutex> lock(windowRestorePositionsMutex);
    if (onlyWhenNew) {
        // emplace leaves an existing entry as it is, so the first rectangle recorded for a window
        // on a screen survives later calls of this kind.
        windowRestorePositions[screen].emplace(window, rect);
    } else {
        // operator[] inserts the window when it is absent and overwrites its rectangle when
        // present.
        windowRestorePositions[screen][window] = rect;
    }
}

bool recordedWindowRect(int32_t screen, WindowHandle window, RectI& rect) {
    if (!inRange(screen)) {
        return false;
    }
    std::lock_guard<std::mutex> lock(windowRestorePositionsMutex);
    // find rather than operator[], so a lookup never adds an empty entry.
    const auto found = windowRestorePositions[screen].find(window);
    if (found == windowRestorePositions[screen].end()) {
        return false;
    }
    rect = found->second;
    return true;
}

void forgetWindowRects(WindowHandle window) {
    // The screen count is read before the lock is taken.
    const int32_t count = boundedCount(screenCount);
    std::lock_guard<std::mutex> lock(windowRestorePositionsMutex);
    for (int32_t s = 0; s < count; ++s) {
        windowRestorePositions[s].erase(window);
    }
}
