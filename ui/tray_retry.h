// When to try again to add the tray icon. A shell that is not ready at logon, or one that
// refuses an add, would otherwise leave no icon for the whole run. Main thread.
#pragma once

#include <cstdint>

// The first retry waits this long, each further one twice as long as the one before, up to
// TRAY_ADD_LONGEST_WAIT_MS; after TRAY_ADD_MOST_FAILURES failed attempts in a row (about ten
// minutes) no more are made until the shell announces a new taskbar.
constexpr uint32_t TRAY_ADD_FIRST_WAIT_MS = 2000;
constexpr uint32_t TRAY_ADD_LONGEST_WAIT_MS = 60000;
constexpr int TRAY_ADD_MOST_FAILURES = 15;

// After an attempt to add the icon: the wait before the next attempt, or 0 for none. No attempt
// follows one that added the icon, or while the user does not want the icon; failedAttempts
// counts the failed attempts in a row, this one included.
uint32_t trayAddRetryDelayMs(bool iconWanted, bool added, int failedAttempts);
