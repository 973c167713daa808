// Pausing and resuming over the real system. Caller's thread; hook removal on the main thread.
#include "shell/pause_win32.h"

#include <windows.h>

#include "input/ghost_pointer/ghost_pointers.h"
#include "input/raw_input/listeners.h"
#include "shell/pause.h"
#include "state/corvane.h"
#include "state/main_thread_requests_win32.h"
#include "state/thread_messages.h"
#include "ui/notification_win32.h"

namespace {

// Stateless: each override forwards to the program's own routine or posts a message, so
// setProgramPaused builds a fresh one for every call.
class Win32Pause : public PauseSystem {
  public:
    bool onMainThread() override {
        // True only on the thread whose id the program object holds as the main thread's.
        return GetCurrentThreadId() == Corvane::Instance()->mainThreadId;
    }
    bool postSpecialRequest(int32_t command) override {
        // The command goes out as SPECIAL_MESSAGE_WPARAM's companion; a false return makes the
        // pause remove the hooks on the calling thread instead.
        return postMainThreadRequest(SPECIAL_MESSAGE_WPARAM, command);
    }
    void removeHooksForPause() override { ::removeHooksForPause(); }
    void removeRawInputRegistrations() override { unregisterAllListeners(); }
    void hideGhostCursor(int32_t mouse) override { ::hideGhostCursor(mouse); }
    void showGhostCursor(int32_t mouse) override { ::showGhostCursor(mouse); }
    void updateConfigSwitch(WindowHandle configWindow) override {
        // Posted, not sent, so the caller never waits for the configuration window's thread to
        // redraw the switch.
        PostMessageA(static_cast<HWND>(configWindow), WM_GUI_COMMAND, GUI_COMMAND_UPDATE_SWITCH, 0);
    }
    // Only the thread that made a window can destroy it; any other asks that thread.
    void closeNotification(WindowHandle notification) override {
        HWND window = static_cast<HWND>(notification);
        // The creating thread is compared with the calling one: only an equal pair may call
        // DestroyWindow directly.
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
            DestroyWindow(window);
        } else {
            PostMessageA(window, WM_DESTROY_OWN_WINDOW, 0, 0);
        }
    }
    void showNotification(const std::string& text) override { ::showNotification(text); }
};

}  // namespace

void setProgramPaused(bool paused) {
    Win32Pause system;
    setProgramPausedWith(system, paused);
}

// The unhook results are not checked, so a failure on one hook does not keep the others from being
// removed.
void removeHooksForPause() {
    Corvane* program = Corvane::Instance();
    UnhookWindowsHookEx(program->mouseHookHandle);
    UnhookWinEvent(program->foregroundEventHook);
    UnhookWinEvent(program->createDestroyEventHook);
    UnhookWinEvent(program->moveSizeEndEventHook);
    UnhookWinEvent(program->minimiseEndEventHook);
}
