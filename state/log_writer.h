// Who writes the log's lines. The main thread and the input threads own hooks, which Windows
// removes when they do not answer in time, so no caller writes its own line: each only queues
// it, and a task started for the purpose writes what is queued, one writer at a time. Lines that
// cannot be written yet (no session user) stay queued until the user is back. Plain logic; any
// thread.
#pragma once

#include <functional>
#include <string>

#include "state/log_queue.h"

class LogWriter {
  public:
    // Runs a job on a thread that owns no hook.
    using StartTask = std::function<void(std::function<void()> job)>;

    LogWriter(LogQueue::BatchWriter write, StartTask start);

    // Queues the line and starts a writing task unless one is due. Never writes.
    void add(std::string line);
    // The session's user is back: a task writes the lines kept back.
    void writeAgain();
    // Writes what is queued on the caller's thread: for the shutdown, once its hooks are gone.
    void flush();
    size_t waiting() { return queue_.waiting(); }

  private:
    void startWriter();

    LogQueue queue_;
    LogQueue::BatchWriter write_;
    StartTask start_;
};
