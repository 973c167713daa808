// The log's lines on their way to the file: any thread adds a line, and one writer at a time
// takes the queued lines in the order they came and writes them. Lines the writer cannot write
// yet (no session user) stay queued, at most LOG_LINES_KEPT of them, the newest. Plain logic;
// any thread.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

constexpr size_t LOG_LINES_KEPT = 1000;

class LogQueue {
  public:
    // Writes the lines; false when they cannot be written now and are to stay queued.
    using BatchWriter = std::function<bool(const std::vector<std::string>& lines)>;

    // Queues the line. True when no writer was asked for since the queue was last written out,
    // so that a caller who will not write must start one.
    bool add(std::string line);
    // True when lines wait and no writer was asked for: the caller must start one.
    bool askWriter();
    // Writes every queued line, also those added meanwhile, through `write` in batches, in the
    // order they were added; one writer at a time, the queue's lock not held while writing. A
    // batch that could not be written goes back to the front of the queue, and writing stops.
    void writeAll(const BatchWriter& write);
    // Lines queued and not yet taken by a writer.
    size_t waiting();

  private:
    std::mutex writerMutex_;  // taken before queueMutex_, never the other way round
    std::mutex queueMutex_;
    std::deque<std::string> lines_;
    bool writerAsked_ = false;
};
