// Storing tasks in the program-wide task slots without waiting. Any thread.
#include "support/task_slots.h"

#include <chrono>
#include <thread>
#include <utility>

void storeTaskWithoutWaiting(std::future<void>& slot, std::future<void> task) {
    if (slot.valid() && slot.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // Releasing the last future of a running task waits for it: let another thread do so.
        std::thread([previous = std::move(slot)]() mutable { previous.wait(); }).detach();
    }
    slot = std::move(task);
}
