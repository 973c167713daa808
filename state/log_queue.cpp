// The log's queue of lines; see log_queue.h. Any thread.
#include "state/log_queue.h"

#include <utility>

bool LogQueue::add(std::string line) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    lines_.push_back(std::move(line));
    // Trimming drops the oldest lines first: with LOG_LINES_KEPT at 1000, the 1001st line queued
    // pushes out the first.
    while (lines_.size() > LOG_LINES_KEPT) {
        lines_.pop_front();
    }
    // Only the first add after the queue was last emptied returns true. Later adds find
    // writerAsked_ already set and return false, so one writer is started per run.
    const bool askWriter = !writerAsked_;
    writerAsked_ = true;
    return askWriter;
}

bool LogQueue::askWriter() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (lines_.empty() || writerAsked_) {
        return false;
    }
    writerAsked_ = true;
    return true;
}

void LogQueue::writeAll(const BatchWriter& write) {
    // writerMutex_ keeps writers to one at a time, while queueMutex_ is held only to take or
    // return lines, so adders never wait for a write.
    std::lock_guard<std::mutex> writer(writerMutex_);
    for (;;) {
        std::vector<std::string> batch;
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            if (lines_.empty()) {
                // The flag is cleared under the same lock that found the queue empty, so any line
                // added after this sees it clear and asks for a new writer.
                writerAsked_ = false;
                return;
            }
            batch.assign(std::make_move_iterator(lines_.begin()),
                         std::make_move_iterator(lines_.end()));
            lines_.clear();
        }
        if (!write(batch)) {
            std::lock_guard<std::mutex> lock(queueMutex_);
            // The failed batch goes back ahead of lines added during the write, keeping their
            // order; trimming then drops the oldest of them all.
            lines_.insert(lines_.begin(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
            while (lines_.size() > LOG_LINES_KEPT) {
                lines_.pop_front();
            }
            writerAsked_ = false;
            return;
        }
    }
}

size_t LogQueue::waiting() {
    std::lock_guard<std::mutex> lock(queueMutex_);
    return lines_.size();
}
