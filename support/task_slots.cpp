// The program-wide task slots. Any thread hands tasks over; each task runs on a thread of its own.
#include "support/task_slots.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "support/task_starter.h"

struct TaskSlot::State {
    std::mutex mutex;
    std::condition_variable idle;
    std::function<void()> waiting;  // the newest task not started yet
    bool running = false;           // a task of the slot runs or its thread is being started
};

namespace {

void startRunner(const std::shared_ptr<TaskSlot::State>& state);

// Runs the slot's waiting task on this thread; a task handed over meanwhile gets a thread of its
// own, as every task does (the configuration window's task, for one, keeps thread-bound state).
void runSlot(const std::shared_ptr<TaskSlot::State>& state) {
    std::function<void()> task;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        task = std::move(state->waiting);
        state->waiting = nullptr;
    }
    try {
        if (task) {
            task();
        }
    } catch (...) {
        // A task that fails ends; the slot goes on with the next.
    }
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (!state->waiting) {
            state->running = false;
            state->idle.notify_all();
            return;
        }
    }
    startRunner(state);
}

void startRunner(const std::shared_ptr<TaskSlot::State>& state) {
    startSoon([state] {
        try {
            std::thread(runSlot, state).detach();
        } catch (...) {
            // No thread to be had: the waiting task is dropped, the next hand-over tries again.
            std::lock_guard<std::mutex> lock(state->mutex);
            state->waiting = nullptr;
            state->running = false;
            state->idle.notify_all();
        }
    });
}

}  // namespace

TaskSlot::TaskSlot() : state_(std::make_shared<State>()) {}

void TaskSlot::start(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->waiting = std::move(task);
        if (state_->running) {
            return;
        }
        state_->running = true;
    }
    startRunner(state_);
}

bool TaskSlot::waitIdle(int timeoutMs) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    return state_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this] { return !state_->running; });
}
