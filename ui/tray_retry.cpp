// When to try again to add the tray icon. Main thread.
#include "ui/tray_retry.h"

#include "support/time_and_text.h"

uint32_t trayAddRetryDelayMs(bool iconWanted, bool added, int failedAttempts) {
    if (!iconWanted || added || failedAttempts < 1 || failedAttempts >= TRAY_ADD_MOST_FAILURES) {
        return 0;
    }
    return doublingWaitMs(TRAY_ADD_FIRST_WAIT_MS, TRAY_ADD_LONGEST_WAIT_MS, failedAttempts);
}
