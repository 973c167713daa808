// A thread of the program under a host model: it runs only while the model's scheduler waits for
// it, so the program's code on it interleaves with the model's events in a seeded, repeatable
// order. Scheduler thread and the stepped thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace desk {

class SteppedWorker;

class SteppedThread {
  public:
    // The body starts at the first resume.
    SteppedThread(uint32_t id, std::function<void()> body);
    // The body must have ended.
    ~SteppedThread();
    SteppedThread(const SteppedThread&) = delete;
    SteppedThread& operator=(const SteppedThread&) = delete;

    uint32_t id() const { return id_; }
    bool ended() const;
    // Scheduler: runs the thread until it stops again or ends.
    void resume();
    // The thread: gives the turn back until resumed.
    void stop();

    // When the scheduler may resume it; a sleeping thread's wake time (-1: none).
    std::function<bool()> canGo = [] { return true; };
    int64_t wakeMs = -1;

  private:
    uint32_t id_;
    // Threads are taken from a pool and given back: starting one costs more than a play.
    std::unique_ptr<SteppedWorker> worker_;
};

}  // namespace desk
