// The log's lines on their way to the file: any thread adds a line, and one writer at a time
// takes the queued lines in the order they came and writes them. A hook only adds its line and
// leaves the writing to a task; other callers write what is queued themselves. Plain logic; any
// thread.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class LogQueue {
  public:
    using BatchWriter = std::function<void(const std::vector<std::string>& lines)>;

    // Queues the line. True when no writer was asked for since the queue was last written out,
    // so that a caller who will not write must start one.
    bool add(std::string line);
    // Writes every queued line, also those added meanwhile, through `write` in batches, in the
    // order they were added; one writer at a time, the queue's lock not held while writing.
    void writeAll(const BatchWriter& write);
    // Lines queued and not yet taken by a writer.
    size_t waiting();

  private:
    std::mutex writerMutex_;  // taken before queueMutex_, never the other way round
    std::mutex queueMutex_;
    std::deque<std::string> lines_;
    bool writerAsked_ = false;
};
