// Adding the tray icon on a task of its own; see tray_add_attempts.h. Any thread asks; the task
// runs the attempts.
#include "ui/tray_add_attempts.h"

#include <utility>

TrayAddAttempts::TrayAddAttempts(Attempt attempt, Done done, StartTask start)
    : attempt_(std::move(attempt)), done_(std::move(done)), start_(std::move(start)) {}

void TrayAddAttempts::request() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (running_) {
            again_ = true;
            return;
        }
        running_ = true;
    }
    start_([this] { run(); });
}

void TrayAddAttempts::run() {
    for (;;) {
        const bool added = attempt_();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (again_) {
                again_ = false;
                continue;
            }
            running_ = false;
        }
        done_(added);
        return;
    }
}
