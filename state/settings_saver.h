// The settings saves of a running program: changes and session notices feed the save schedule
// (settings_save_schedule.h), and a thread of the saver's own, which owns no hook and no window,
// runs each save when it is due. Every save, wherever it runs, reports its start and its end, so
// that the schedule knows what is saved and what must be tried again. Any thread; noting a
// change never waits for a save.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "state/settings_save_schedule.h"

class SettingsSaver {
  public:
    using Clock = std::function<int64_t()>;
    using Save = std::function<void()>;

    SettingsSaver(Clock clock, Save save);
    ~SettingsSaver();
    SettingsSaver(const SettingsSaver&) = delete;
    SettingsSaver& operator=(const SettingsSaver&) = delete;

    // Starts the saving thread (once). Until then changes are only noted.
    void start();

    // A value CONFIG.ini holds changed (any thread, hook callbacks included).
    void changed();
    // The session is locked, left or signed out of; true when this notice saves at once.
    bool sessionNotice();
    // The session's user is back (logon, unlock, reconnect).
    void userBack();

    // Every save calls these: at its start, and at its end with its result; true when the
    // failure is to be logged.
    void saveStarted();
    bool saveEnded(SettingsSaveResult result);

    // The saving thread's id; empty before start.
    std::thread::id threadId() const;
    // Whether a save is due now or later (changes noted and not yet taken by a save).
    bool savePending() const { return pending_; }

  private:
    void run();
    void wakeAfter(const std::function<void()>& update);

    Clock clock_;
    Save save_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    SettingsSaveSchedule schedule_;
    // Mirrors a pending save, so that a change while one is pending takes no lock.
    std::atomic<bool> pending_{false};
    bool stopping_ = false;
    std::thread thread_;
};

// The program's saver: the clock is getTimeMillis, a save is the shell's settings save.
SettingsSaver& settingsSaver();

// A value CONFIG.ini holds changed at run time: a save follows (settingsSaver().changed()).
void noteSettingsChange();
