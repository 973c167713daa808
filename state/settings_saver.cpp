// The settings saves of a running program; see settings_saver.h. Any thread; the saver's own
// thread runs the due saves.
#include "state/settings_saver.h"

#include <chrono>

#include "state/shell_requests.h"
#include "support/time_and_text.h"

// Guards a SettingsSaveSchedule with a mutex. changed, sessionNotice, userBack and saveEnded
// update it through wakeAfter, which refreshes the atomic pending_ copy and wakes run. On its own
// thread, run sleeps until the due time or a wake, marks the save started and calls save_ with the
// lock released, so callers never wait on a save. The destructor sets stopping_ and joins the
// thread. settingsSaver never destroys its instance, so that thread keeps running to the process's
// end.
SettingsSaver::SettingsSaver(Clock clock, Save save)
    : clock_(std::move(clock)), save_(std::move(save)) {}

SettingsSaver::~SettingsSaver() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void SettingsSaver::start() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!thread_.joinable() && !stopping_) {
        thread_ = std::thread(&SettingsSaver::run, this);
    }
}

void SettingsSaver::wakeAfter(const std::function<void()>& update) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        update();
        pending_ = schedule_.dueAt() != NO_SAVE_DUE;
    }
    wake_.notify_all();
}

void SettingsSaver::changed() {
    // Read without the lock: while a save is pending the schedule would ignore this change anyway,
    // so the lock and the wake are skipped.
    if (pending_) {
        return;
    }
    wakeAfter([this] { schedule_.changed(clock_()); });
}

bool SettingsSaver::sessionNotice() {
    bool now = false;
    wakeAfter([this, &now] { now = schedule_.sessionNotice(clock_()); });
    return now;
}

void SettingsSaver::userBack() {
    wakeAfter([this] { schedule_.userBack(clock_()); });
}

void SettingsSaver::saveStarted() {
    std::lock_guard<std::mutex> lock(mutex_);
    schedule_.saveStarted(clock_());
    pending_ = false;
}

bool SettingsSaver::saveEnded(SettingsSaveResult result) {
    bool log = false;
    wakeAfter([this, result, &log] { log = schedule_.saveEnded(result, clock_()); });
    return log;
}

std::thread::id SettingsSaver::threadId() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return thread_.get_id();
}

void SettingsSaver::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        const int64_t now = clock_();
        if (schedule_.due(now)) {
            schedule_.saveStarted(now);
            pending_ = false;
            // Released during the save so other threads can note changes and report results
            // meanwhile.
            lock.unlock();
            save_();
            lock.lock();
            continue;
        }
        const int64_t due = schedule_.dueAt();
        if (due == NO_SAVE_DUE) {
            wake_.wait(lock);
        } else {
            // A wake before the due time, or a spurious one, only loops back, reads the clock
            // again and rechecks.
            wake_.wait_for(lock, std::chrono::milliseconds(due - now));
        }
    }
}

SettingsSaver& settingsSaver() {
    // Never destroyed: a save may still run while the process ends.
    static SettingsSaver* const saver =
        new SettingsSaver(getTimeMillis, [] { shellRequests().saveSettings(); });
    return *saver;
}

void noteSettingsChange() {
    settingsSaver().changed();
}
