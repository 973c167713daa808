// The reset of hooks and listeners over the real system, and the watchdogs' request for it.
// The rebuild runs on the main thread; requests come from any thread.
#include "input/watchdogs/hook_reset_win32.h"

#include <windows.h>

#include <thread>

#include "input/hooks/hooks_win32.h"
#include "input/hooks/key_hook_binding.h"
#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "input/raw_input/listener_windows_win32.h"
#include "input/raw_input/listeners.h"
#include "input/watchdogs/hook_reset.h"
#include "input/watchdogs/watchdogs.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "state/main_thread_requests_win32.h"
#include "state/thread_messages.h"
#include "state/window_names.h"
#include "support/time_and_text.h"

namespace {

template <typename Handle, typename Remove>
void removeHook(std::atomic<Handle>& hook, Remove remove) {
    if (Handle handle = hook.exchange(nullptr)) {
        remove(handle);
    }
}

class Win32HookReset : public HookResetSystem {
  public:
    int64_t nowMs() override { return getTimeMillis(); }
    void uninstallKeyHookLibrary() override { uninstallDllKeyHook(); }
    void removeProgramHooks() override { removeAllProgramHooks(); }
    void unregisterAllListeners() override { ::unregisterAllListeners(); }
    void sleepMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }
    void registerKeyboardRawInput() override { registerKeyboardRawInputListener(); }
    bool mouseListenerWindowExists() override {
        return IsWindow(static_cast<HWND>(rawInputMouseWnd.load())) != FALSE;
    }
    // With the hook handle null, this asks the mouse-input thread to install the hook again.
    void setUpMouseListenerWindow() override {
        setupMouseInputWindow(MOUSE_LISTENER_CLASS, MOUSE_LISTENER_TITLE);
    }
    void startMouseInputThread() override { ::startMouseInputThread(); }
    void installHooks() override { ::installHooks(); }
};

// The watchdogs' reports: the program's clock and log, and the request to the main thread.
class Win32WatchdogReporter : public WatchdogReporter {
  public:
    int64_t nowMs() override { return getTimeMillis(); }
    void log(const char* level, const char* message) override { writeToLogfile(level, message); }
    void requestReset() override { sendResetHooksAndListenersMsg(); }
};

}  // namespace

WatchdogReporter& systemWatchdogReporter() {
    static Win32WatchdogReporter reporter;
    return reporter;
}

void removeAllProgramHooks() {
    Corvane* program = Corvane::Instance();
    removeHook(program->mouseHookHandle, UnhookWindowsHookEx);
    removeHook(program->keyboardHookHandle, UnhookWindowsHookEx);
    removeHook(program->foregroundEventHook, UnhookWinEvent);
    removeHook(program->createDestroyEventHook, UnhookWinEvent);
    removeHook(program->moveSizeEndEventHook, UnhookWinEvent);
    removeHook(program->minimiseEndEventHook, UnhookWinEvent);
}

void resetHooksAndListeners() {
    Win32HookReset system;
    resetHooksAndListenersWith(system);
    // The rule for keyboard raw input decides again against the window now in front.
    requestKeyboardListenerCheck();
}

void sendResetHooksAndListenersMsg() {
    postMainThreadRequest(SPECIAL_MESSAGE_WPARAM, SPECIAL_MESSAGE_RESET_HOOKS);
}

void sendListenerThreadEndedMsg(bool mouse) {
    postMainThreadRequest(SPECIAL_MESSAGE_WPARAM, mouse ? SPECIAL_MESSAGE_MOUSE_LISTENER_ENDED
                                                        : SPECIAL_MESSAGE_KEYBOARD_LISTENER_ENDED);
}

void restartEndedListenerThread(bool mouse) {
    writeToLogfile(LOG_LEVEL_WARNING,
                   mouse ? LOG_MOUSE_LISTENER_ENDED : LOG_KEYBOARD_LISTENER_ENDED);
    if (!mouse) {
        // The library's hook went with the thread: the next key of a second keyboard installs
        // it again, on the new thread and for its window.
        dllKeyHookInstalled = false;
    }
    if (programPaused) {
        // Resuming resets hooks and listeners for the new thread.
        if (mouse) {
            startMouseInputThread();
        } else {
            startKeyboardInputThread();
        }
        return;
    }
    // With its window gone, the reset starts a new mouse-input thread itself.
    resetHooksAndListeners();
    if (!mouse) {
        startKeyboardInputThread();
    }
}
