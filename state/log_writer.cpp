// Who writes the log's lines; see log_writer.h. Any thread; the writing task writes.
#include "state/log_writer.h"

#include <utility>

LogWriter::LogWriter(LogQueue::BatchWriter write, StartTask start)
    : write_(std::move(write)), start_(std::move(start)) {}

void LogWriter::startWriter() {
    start_([this] { queue_.writeAll(write_); });
}

void LogWriter::add(std::string line) {
    if (queue_.add(std::move(line))) {
        startWriter();
    }
}

void LogWriter::writeAgain() {
    if (queue_.askWriter()) {
        startWriter();
    }
}

void LogWriter::flush() {
    queue_.writeAll(write_);
}
