// Notification placement and lifetime; see notification_rules.h.
#include "ui/notification_rules.h"

#include <mutex>

#include "engine/globals.h"

namespace {

// Orders the remover's last tick against a renewal.
std::mutex countdownMutex;

constexpr int32_t RIGHT_INSET = 300;  // popup width plus 60 pixels
constexpr int32_t TOP_INSET = 50;

}  // namespace

PointI notificationPosition(const ScreenInfo& screen) {
    return PointI{screen.left + screen.width - RIGHT_INSET, screen.top + TOP_INSET};
}

int32_t notificationTextLeft(int32_t textWidth) {
    return (NOTIFICATION_WIDTH - textWidth) / 2;
}

bool renewNotification(WindowHandle shown) {
    std::lock_guard<std::mutex> lock(countdownMutex);
    notificationWindow = shown;
    return notificationTimer.exchange(NOTIFICATION_SHOW_MS) == 0;
}

void notificationRemover(NotificationRemoverSystem& system) {
    for (;;) {
        system.sleepMs(NOTIFICATION_TICK_MS);
        std::lock_guard<std::mutex> lock(countdownMutex);
        const int32_t left = notificationTimer.load() - NOTIFICATION_TICK_MS;
        if (left > 0) {
            notificationTimer = left;
            continue;
        }
        notificationTimer = 0;
        system.postDestroy(notificationWindow.load());
        return;
    }
}
