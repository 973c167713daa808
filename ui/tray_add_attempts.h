// Adding the tray icon away from the tray window's thread. The shell can take a second or more to
// answer at logon (a probe of up to 1 s, then its own send), and the tray window belongs to the
// main thread, which owns the keyboard hook and must never wait: each attempt runs on a task of
// its own, one at a time, and its result goes back to the tray window's thread, which keeps the
// retry timer. Plain logic; any thread.
#pragma once

#include <functional>
#include <mutex>

class TrayAddAttempts {
  public:
    // Fills the icon record and adds the icon; true when the icon is there.
    using Attempt = std::function<bool()>;
    // Told the result of the last attempt, on the attempt's task.
    using Done = std::function<void(bool added)>;
    // Runs a job on a thread that owns no hook.
    using StartTask = std::function<void(std::function<void()> job)>;

    TrayAddAttempts(Attempt attempt, Done done, StartTask start);

    // Starts an attempt on a task unless one runs; one asked for meanwhile (the shell re-created
    // its taskbar) follows it on the same task. Never waits for the shell.
    void request();

  private:
    void run();

    Attempt attempt_;
    Done done_;
    StartTask start_;
    std::mutex mutex_;  // never held while an attempt runs
    bool running_ = false;
    bool again_ = false;
};
