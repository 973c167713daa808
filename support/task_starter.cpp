// The starter thread: runs the requests that start tasks and detached threads. Any thread asks;
// the starter thread runs them.
#include "support/task_starter.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

struct Requests {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
};

// Never destroyed: the starter thread waits on it until the process ends, and destroying a
// condition variable that a thread still waits on blocks the exit.
Requests& requests() {
    static Requests* const shared = new Requests;
    return *shared;
}

std::once_flag starterStarted;

void starter() {
    Requests& r = requests();
    for (;;) {
        std::function<void()> request;
        {
            std::unique_lock<std::mutex> lock(r.mutex);
            r.wake.wait(lock, [&r] { return !r.queue.empty(); });
            request = std::move(r.queue.front());
            r.queue.pop_front();
        }
        try {
            request();
        } catch (...) {
            // A thread that cannot be started: the request is dropped, the starter goes on.
        }
    }
}

}  // namespace

void startTaskStarter() {
    std::call_once(starterStarted, [] {
        requests();
        std::thread(starter).detach();
    });
}

void startSoon(std::function<void()> request) {
    startTaskStarter();
    Requests& r = requests();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.queue.push_back(std::move(request));
    }
    r.wake.notify_one();
}

void startDetachedSoon(std::function<void()> job) {
    startSoon([job = std::move(job)] { std::thread(job).detach(); });
}
