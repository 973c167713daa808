// When CONFIG.ini is written while the program runs; see settings_save_schedule.h.
#include "state/settings_save_schedule.h"

#include <algorithm>

// Holds one pending due time. changed schedules a save five seconds after the change, but not
// earlier than 30 s after the last save started, and a pending save absorbs further changes.
// dueNoLaterThan only moves a pending time earlier, so a session notice can pull a change save
// forward but nothing pushes one later. Example: a save started at 10000 and a change at 12000
// give max(17000, 40000), so the save is due at 40000. A failed save sets failing_ and is due 30 s
// on; userBack can bring it earlier.
void SettingsSaveSchedule::dueNoLaterThan(int64_t at) {
    dueAt_ = pending_ ? std::min(dueAt_, at) : at;
    pending_ = true;
}

void SettingsSaveSchedule::changed(int64_t now) {
    if (pending_) {
        return;  // the save already due takes this change along
    }
    const int64_t soon = now + SETTINGS_CHANGE_SAVE_DELAY_MS;
    dueNoLaterThan(saved_ ? std::max(soon, lastSaveAt_ + SETTINGS_SAVE_GAP_MS) : soon);
}

bool SettingsSaveSchedule::sessionNotice(int64_t now) {
    if (sessionSaved_ && now - lastSessionSaveAt_ < SESSION_SAVE_GAP_MS) {
        return false;
    }
    sessionSaved_ = true;
    lastSessionSaveAt_ = now;
    dueNoLaterThan(now);
    return true;
}

void SettingsSaveSchedule::userBack(int64_t now) {
    if (!failing_ || !pending_) {
        return;
    }
    dueNoLaterThan(saved_ ? std::max(now, lastSaveAt_ + SESSION_SAVE_GAP_MS) : now);
}

void SettingsSaveSchedule::saveStarted(int64_t now) {
    pending_ = false;
    dueAt_ = NO_SAVE_DUE;
    saved_ = true;
    lastSaveAt_ = now;
}

bool SettingsSaveSchedule::saveEnded(SettingsSaveResult result, int64_t now) {
    switch (result) {
        case SettingsSaveResult::Written:
        case SettingsSaveResult::Unchanged:
            failing_ = false;
            return false;
        case SettingsSaveResult::NoSessionUser:
        case SettingsSaveResult::Refused: {
            const bool first = !failing_;
            failing_ = true;
            dueNoLaterThan(now + SETTINGS_SAVE_GAP_MS);
            return first || result == SettingsSaveResult::Refused;
        }
        case SettingsSaveResult::Skipped:
            break;
    }
    return false;
}
