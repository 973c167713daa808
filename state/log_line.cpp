// What one log line looks like on disk. Plain text rules; any thread.
#include "state/log_line.h"

#include "state/log_messages.h"

std::string formatLogLine(const std::string& dateTime, const std::string& level,
                          const std::string& message) {
    return dateTime + " [" + level + "] " + message + "\r\n";
}

std::string caughtSignalMessage(int signalNumber) {
    return LOG_CAUGHT_SIGNAL_PREFIX + std::to_string(signalNumber) + LOG_CAUGHT_SIGNAL_SUFFIX;
}
