// When to try again to add the tray icon. Main thread.
#include "ui/tray_retry.h"

uint32_t trayAddRetryDelayMs(bool iconWanted, bool added, int failedAttempts) {
    if (!iconWanted || added || failedAttempts < 1 || failedAttempts >= TRAY_ADD_MOST_FAILURES) {
        return 0;
    }
    uint32_t wait = TRAY_ADD_FIRST_WAIT_MS;
    for (int i = 1; i < failedAttempts && wait < TRAY_ADD_LONGEST_WAIT_MS; ++i) {
        wait *= 2;
    }
    return wait < TRAY_ADD_LONGEST_WAIT_MS ? wait : TRAY_ADD_LONGEST_WAIT_MS;
}
