// The main thread's message loop, and the special requests it serves.
// Main thread.
#include "shell/main_loop_win32.h"

#include "input/multi_keyboard/held_keys.h"
#include "input/watchdogs/hook_reset_win32.h"
#include "monitors/window_events_win32.h"
#include "shell/main_loop.h"
#include "shell/pause_win32.h"
#include "shell/shutdown_win32.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "state/session_events.h"
#include "state/settings_saver.h"
#include "support/input_win32.h"
#include "support/time_and_text.h"

namespace {

// Serves runMainLoop from the thread queue: a message fetched by waitNext lives in the caller's
// MSG, one fetched by peekNext in drained_, and current_ points at whichever came last.
class Win32MessagePump : public MessagePump {
  public:
    explicit Win32MessagePump(MSG& waited) : waited_(waited) {}

    bool waitNext() override {
        // GetMessageA returns -1 on failure and 0 for WM_QUIT; a 0 counts as a fetched message, so
        // runMainLoop sees QUIT_MESSAGE and returns.
        if (GetMessageA(&waited_, nullptr, 0, 0) == -1) {
            return false;
        }
        current_ = &waited_;
        return true;
    }
    bool peekNext() override {
        // PM_REMOVE takes the message off the queue, so each one is served only once.
        if (!PeekMessageA(&drained_, nullptr, 0, 0, PM_REMOVE)) {
            return false;
        }
        current_ = &drained_;
        return true;
    }
    ThreadMessage current() override {
        return ThreadMessage{current_->message, static_cast<uint64_t>(current_->wParam),
                             static_cast<int64_t>(current_->lParam)};
    }
    void dispatchCurrent() override {
        // TranslateMessage comes first so that key messages also yield their character messages
        // before dispatch.
        TranslateMessage(current_);
        DispatchMessageA(current_);
    }
    void moveMouse(int32_t x, int32_t y) override {
        // The lambda captures the coordinates by value, so they stay valid once the pump fetches
        // the next message.
        futMoveMouse.start([x, y] { moveMouseAsync(x, y, false); });
    }
    void specialRequest(int32_t command) override { processSpecialMessage(command); }

  private:
    MSG& waited_;
    MSG drained_{};
    MSG* current_ = &waited_;
};

}  // namespace

// decideSpecialMessage gets the time, the last reset stamp and the pause flag; a reset request
// dropped as too early does nothing here.
void processSpecialMessage(int32_t command) {
    switch (decideSpecialMessage(command, getTimeMillis(), lastAttemptedHookAndRawInputInstall,
                                 programPaused)) {
        case SpecialAction::ResetHooksAndListeners:
            resetHooksAndListeners();
            break;
        case SpecialAction::RemoveHooksForPause:
            removeHooksForPause();
            break;
        case SpecialAction::InstallPlacementHooks:
            switchWindowPlacementHooks(true);
            break;
        case SpecialAction::RemovePlacementHooks:
            switchWindowPlacementHooks(false);
            break;
        case SpecialAction::RestartMouseListener:
            // true restarts the mouse listener thread, false the keyboard one.
            restartEndedListenerThread(true);
            break;
        case SpecialAction::RestartKeyboardListener:
            restartEndedListenerThread(false);
            break;
        case SpecialAction::None:
            break;
    }
}

void processSessionChange(uint32_t event, uint32_t session) {
    DWORD ownSession = 0;
    // When the own session cannot be learned, the notice is ignored entirely.
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &ownSession)) {
        return;
    }
    const SessionChangeActions actions = decideSessionChange(
        event, session, ownSession, getTimeMillis(), lastAttemptedHookAndRawInputInstall);
    // The save runs on the settings saver's thread; a flood of notices saves once.
    if (actions.saveSettings && settingsSaver().sessionNotice()) {
        writeToLogfile(LOG_LEVEL_INFO, LOG_SESSION_LEFT);
    }
    // The saver is told of the user's return before the log folder is refreshed.
    if (actions.sessionUserBack) {
        settingsSaver().userBack();
        refreshLogFolder();
    }
    if (actions.forgetHeldKeys) {
        forgetAllHeldKeys();
    }
    // The log line is written before the reset.
    if (actions.resetHooksAndListeners) {
        writeToLogfile(LOG_LEVEL_INFO, LOG_SESSION_BACK);
        resetHooksAndListeners();
    }
}

void runProgramUntilExit() {
    // The pump waits into the program's own MSG.
    Win32MessagePump pump(Corvane::Instance()->msg);
    runMainLoop(pump);
    // Reached whenever the loop returns: WM_QUIT, a failed wait or exitOnNextEvent.
    endProcessAfterShutdown(0);
}
