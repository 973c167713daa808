// When CONFIG.ini is written while the program runs. Corvane under the launcher service gets no
// end-of-session messages, and once the user has signed out their token, and with it their
// folder, is gone: what changes at run time is saved soon after it changes. A change is saved a
// few seconds later, at most once per half minute however often values change; a session notice
// (the user locks, leaves or signs out) saves at once, but at most once in a few seconds,
// whoever posts the notices. A save that could not run is tried again half a minute later, or
// as soon as the session's user is back. Plain logic fed with a clock; the caller serialises
// the calls.
#pragma once

#include <cstdint>
#include <limits>

// A change waits this long for the changes that come with it.
constexpr int64_t SETTINGS_CHANGE_SAVE_DELAY_MS = 5000;
// Saves for changes, and retries, are at least this far apart.
constexpr int64_t SETTINGS_SAVE_GAP_MS = 30000;
// Session notices save at most once in this time.
constexpr int64_t SESSION_SAVE_GAP_MS = 5000;
constexpr int64_t NO_SAVE_DUE = std::numeric_limits<int64_t>::max();

enum class SettingsSaveResult {
    Written,
    Unchanged,      // the file holds the same bytes already: nothing was written
    NoSessionUser,  // service mode without the session user's token (signed out)
    Refused,        // the file could not be put in place
    Skipped,        // nothing to save in this run (no installation type, unreadable file)
};

class SettingsSaveSchedule {
  public:
    // A value CONFIG.ini holds changed.
    void changed(int64_t now);
    // The session is locked, left or signed out of; true when this notice saves at once.
    bool sessionNotice(int64_t now);
    // The session's user is back: a save that could not run is due now.
    void userBack(int64_t now);
    // When the next save is due; NO_SAVE_DUE when none is.
    int64_t dueAt() const { return pending_ ? dueAt_ : NO_SAVE_DUE; }
    bool due(int64_t now) const { return pending_ && now >= dueAt_; }
    // A save starts: it writes every change noted so far.
    void saveStarted(int64_t now);
    // A save ended; true when its failure is to be logged (a refusal, and the first save in a
    // row that found no session user).
    bool saveEnded(SettingsSaveResult result, int64_t now);
    bool failing() const { return failing_; }

  private:
    void dueNoLaterThan(int64_t at);

    bool pending_ = false;
    int64_t dueAt_ = NO_SAVE_DUE;
    bool saved_ = false;  // a save has started in this run
    int64_t lastSaveAt_ = 0;
    bool sessionSaved_ = false;
    int64_t lastSessionSaveAt_ = 0;
    bool failing_ = false;
};
