// The one log writer: appends "<date time> [<level>] <message>" to logfile.txt while logging is on.
#pragma once

#include <string>

void writeToLogfile(const std::string& level, const std::string& message);
