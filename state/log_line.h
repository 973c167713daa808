// What one log line looks like on disk. Plain text rules; any thread.
#pragma once

#include <string>

// "<date time> [<level>] <message>" ended by CR LF.
std::string formatLogLine(const std::string& dateTime, const std::string& level,
                          const std::string& message);

// "Caught signal: <n>. Cleaning up..."
std::string caughtSignalMessage(int signalNumber);
