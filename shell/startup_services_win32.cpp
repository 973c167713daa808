// What the engine shell hands down to the layers below it, so that no lower layer reaches up:
// its own requests (pause, save, end, session change), the ui's keyboard-assignment windows for
// keyboard pairing, and the focus check after a paired window event for window placement; and
// the system's input services and watchdog reporter. Each handed-down call runs on its caller's
// thread.
#include "shell/startup_services_win32.h"

#include "input/focus_return/focus_return.h"
#include "input/mouse_input_services_win32.h"
#include "input/multi_keyboard/keyboard_assignment_display.h"
#include "input/multi_keyboard/keyboard_input_services_win32.h"
#include "input/watchdogs/hook_reset_win32.h"
#include "monitors/window_placement_win32.h"
#include "shell/main_loop_win32.h"
#include "shell/pause_win32.h"
#include "shell/settings.h"
#include "shell/shutdown_win32.h"
#include "state/shell_requests.h"
#include "ui/keyboard_assignment_windows_win32.h"

namespace {

class Win32ShellRequests : public ShellRequests {
  public:
    void setPaused(bool paused) override { setProgramPaused(paused); }
    void saveSettings() override { saveSettingsToINI(); }
    [[noreturn]] void shutDownAndExit(int exitCode) override { endProcessAfterShutdown(exitCode); }
    void serveSessionChange(uint32_t event, uint32_t session) override {
        processSessionChange(event, session);
    }
};

class Win32KeyboardAssignmentDisplay : public KeyboardAssignmentDisplay {
  public:
    void refreshAssignmentsView() override { refreshKeyboardAssignmentsView(); }
    void showOverlayMessage(const std::string& text, uint32_t format, int32_t lineShift) override {
        showAssignKeyboardOverlayMessage(text, format, lineShift);
    }
    void blinkAssignedThenPrompt() override { keyboardAssignedMessageRemover(); }
};

// After a paired window event the focus rules look at the window in front again.
void lookAtWindowInFront() {
    checkForegroundWindowAsync(false);
}

Win32ShellRequests shellRequestsOfTheProgram;
Win32KeyboardAssignmentDisplay assignmentDisplay;

}  // namespace

void installProgramServices() {
    installShellRequests(shellRequestsOfTheProgram);
    installKeyboardAssignmentDisplay(assignmentDisplay);
    installPairedWindowHandler(lookAtWindowInFront);
    installMouseInputServices(systemMouseInputServices());
    installKeyboardInputServices(systemKeyboardInputServices());
    installWatchdogReporter(systemWatchdogReporter());
}
