// Where the switched-on/off notification goes, where its text sits, and how long it stays: the
// popup shown last is removed about a second after it was shown, by one remover task at a time.
// The thread that shows the popup, and the remover's own thread.
#pragma once

#include <cstdint>

#include "state/screen_info.h"
#include "support/geometry.h"
#include "support/handles.h"
#include "ui/dpi_scaling.h"

constexpr int32_t NOTIFICATION_WIDTH = 240;
constexpr int32_t NOTIFICATION_HEIGHT = 40;
constexpr int32_t NOTIFICATION_TEXT_TOP = 8;
constexpr int32_t NOTIFICATION_SHOW_MS = 1000;
constexpr int32_t NOTIFICATION_TICK_MS = 100;

// The popup's pixel values above are at 96 DPI; a popup is laid out for its monitor's DPI.
// Top left corner of the popup on a screen: 60 pixels in from its right edge, 50 below its top.
PointI notificationPosition(const ScreenInfo& screen, uint32_t dpi);
// Left edge of a text of this width centred in the popup (negative for a wider text).
int32_t notificationTextLeft(int32_t textWidth, uint32_t dpi);

class NotificationRemoverSystem {
  public:
    virtual ~NotificationRemoverSystem() = default;
    virtual void sleepMs(int32_t ms) = 0;
    // A clock in milliseconds: a sleep can take far longer than asked on a busy machine.
    virtual int64_t nowMs() = 0;
    // Asks the popup's own thread to destroy it.
    virtual void postDestroy(WindowHandle window) = 0;
};

// Makes the new popup the one shown last and gives it the full display time. True when no
// remover is counting, so the caller must start one.
bool renewNotification(WindowHandle shown);
// The remover task: counts notificationTimer down by the time each tick really took, then asks
// the popup shown last to go.
// The last tick and the removal are one step with renewNotification, so a popup shown meanwhile
// is either counted again or removed by the next remover, never both.
void notificationRemover(NotificationRemoverSystem& system);
