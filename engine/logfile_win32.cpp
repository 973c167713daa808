// The log writer on disk (placeholder until the log file lands).
#include "engine/logfile.h"

void writeToLogfile(const std::string&, const std::string&) {}
