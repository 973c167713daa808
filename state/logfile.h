// The one log writer: appends "<date time> [<level>] <message>" to logfile.txt while logging is on.
#pragma once

#include <string>

// Queues the line; a task that owns no hook writes it soon after. Any thread.
void writeToLogfile(const std::string& level, const std::string& message);
// Writes the queued lines on the caller's thread, which must own no hook: the shutdown does
// after it removed its hooks, so that its last lines are in the file when the process ends.
void flushLogfile();
// The user's folder is looked up again before the next line is written (at logon and unlock,
// and the user may be another), and lines kept back for want of the user are written. Any
// thread; never touches a file itself.
void refreshLogFolder();
