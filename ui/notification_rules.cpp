// Notification placement and lifetime; see notification_rules.h.
#include "ui/notification_rules.h"

#include <mutex>

#include "state/globals.h"

namespace {

// Orders the remover's last tick against a renewal.
std::mutex countdownMutex;

constexpr int32_t RIGHT_GAP = 60;  // between the popup's right edge and the screen's
constexpr int32_t TOP_INSET = 50;

}  // namespace

// Example with unscaled values on a screen at left 0, top 0 that is 1920 wide: x = 0 + 1920 - 60 -
// 240 = 1620, and y = 0 + 50 = 50.
PointI notificationPosition(const ScreenInfo& screen, uint32_t dpi) {
    return PointI{screen.left + screen.width - scaleForDpi(RIGHT_GAP, dpi) -
                      scaleForDpi(NOTIFICATION_WIDTH, dpi),
                  screen.top + scaleForDpi(TOP_INSET, dpi)};
}

// The result is relative to the popup. Unscaled, a 200-wide text starts at (240 - 200) / 2 = 20,
// and a 260-wide text starts at -10.
int32_t notificationTextLeft(int32_t textWidth, uint32_t dpi) {
    return (scaleForDpi(NOTIFICATION_WIDTH, dpi) - textWidth) / 2;
}

bool renewNotification(WindowHandle shown) {
    std::lock_guard<std::mutex> lock(countdownMutex);
    notificationWindow = shown;
    // The old timer value is 0 only after a remover has finished. The remover sets it to 0 under
    // this same mutex just before it returns.
    return notificationTimer.exchange(NOTIFICATION_SHOW_MS) == 0;
}

void notificationRemover(NotificationRemoverSystem& system) {
    int64_t tickStarted = system.nowMs();
    for (;;) {
        system.sleepMs(NOTIFICATION_TICK_MS);
        const int64_t now = system.nowMs();
        // The real elapsed time is counted, not the asked-for sleep. Example: a tick that took 350
        // ms takes 1000 down to 650.
        const int64_t passed = now - tickStarted;
        tickStarted = now;
        std::lock_guard<std::mutex> lock(countdownMutex);
        const int64_t left = notificationTimer.load() - passed;
        if (left > 0) {
            notificationTimer = static_cast<int32_t>(left);
            continue;
        }
        // The timer is zeroed under the lock, so a renewal that comes after this sees 0 and starts
        // a new remover.
        notificationTimer = 0;
        system.postDestroy(notificationWindow.load());
        return;
    }
}
