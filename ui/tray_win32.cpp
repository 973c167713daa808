// The tray icon, its menu and the hidden tray window, which also receives the system-wide
// notices (taskbar re-created, display change, resume from sleep, end of session). Main thread;
// each attempt to add the icon runs on a task of its own, since the main thread owns the
// keyboard hook and the shell may keep a caller waiting.
#include "ui/tray_win32.h"

#include <shellapi.h>
#include <wtsapi32.h>

#include <atomic>
#include <cstring>
#include <mutex>

#include "input/multi_keyboard/keyboard_listener_watch_win32.h"
#include "input/watchdogs/hook_reset_win32.h"
#include "monitors/screens.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "state/shell_requests.h"
#include "state/window_names.h"
#include "support/cross_process_messages_win32.h"
#include "support/task_starter.h"
#include "support/window_properties_win32.h"
#include "ui/config_window_win32.h"
#include "ui/tray_add_attempts.h"
#include "ui/tray_menu.h"
#include "ui/tray_retry.h"

namespace {

const char* const TRAY_TIP = "Corvane";
// Posted to the tray window by another thread of the program: add the icon on the window's own
// thread, which owns the retry timer.
constexpr UINT WM_TRAY_ADD_REQUEST = WM_USER + 2;
// Posted to the tray window by the task that tried to add the icon; wParam is 1 when it did.
constexpr UINT WM_TRAY_ADD_DONE = WM_USER + 3;
// The timer that tries again to register for session notifications.
constexpr UINT_PTR SESSION_NOTIFICATION_TIMER_ID = 100;

// Failed attempts in a row; the tray window's thread only.
int trayAddFailures = 0;
int sessionRegistrationFailures = 0;
// The taskbar's "it was made again" message; registered with the tray window, read on its thread.
std::atomic<uint32_t> taskbarRestartMessage{0};
// The tray icon's registration, all zero until the icon is first added; under nidMutex.
NOTIFYICONDATAA nid = {};
std::mutex nidMutex;
// Shutdown removed the icon: an add attempt queued or repeated after it adds nothing, or a dead
// icon would stay until the pointer passes over it. Under nidMutex.
bool trayIconRemovedForGood = false;
// How long the shell's tray window gets to show it is alive before an icon call.
constexpr UINT SHELL_ANSWER_MS = 1000;

// The shell answers icon calls with a message that waits without limit; a shell that does not
// answer (Wine's, after a display change) would hold the caller, shutdown included, for good.
// Not calling it then is what a refused call does anyway.
bool shellTrayAnswers() {
    HWND shellTray = FindWindowA("Shell_TrayWnd", nullptr);
    DWORD_PTR ignored = 0;
    return shellTray != nullptr && SendMessageTimeoutA(shellTray, WM_NULL, 0, 0, SMTO_ABORTIFHUNG,
                                                       SHELL_ANSWER_MS, &ignored) != 0;
}

// The caller holds nidMutex.
void fillIconRecord(HWND tray) {
    std::memset(&nid, 0, sizeof(nid));
    nid.cbSize = sizeof(nid);
    nid.hWnd = tray;
    nid.uID = 1;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = WM_TRAY_ICON_CALLBACK;
    nid.hIcon = static_cast<HICON>(faviconIcon.load());
    std::strncpy(nid.szTip, TRAY_TIP, sizeof(nid.szTip) - 1);
}

// One attempt, on the attempts' task. The shell refuses an add for an icon it already shows; the
// icon is there all the same. One the user no longer wants is not added.
bool addTrayIcon() {
    HWND tray = static_cast<HWND>(trayWnd.load());
    std::lock_guard<std::mutex> lock(nidMutex);
    if (tray == nullptr || !showTrayIconOn || trayIconRemovedForGood) {
        return false;
    }
    fillIconRecord(tray);
    return shellTrayAnswers() && (Shell_NotifyIconA(NIM_ADD, &nid) != FALSE ||
                                  Shell_NotifyIconA(NIM_MODIFY, &nid) != FALSE);
}

TrayAddAttempts& trayAddAttempts() {
    // Never destroyed: an attempt may still run while the process ends.
    static TrayAddAttempts* const attempts = new TrayAddAttempts(
        addTrayIcon,
        [](bool added) {
            PostMessageA(static_cast<HWND>(trayWnd.load()), WM_TRAY_ADD_DONE, added ? 1 : 0, 0);
        },
        startDetachedSoon);
    return *attempts;
}

// The tray window's thread learns how the attempt went and sets the retry timer.
void trayAddDone(HWND tray, bool added) {
    countShown(tray, TRAY_ICON_ATTEMPTS_PROPERTY);
    const bool wanted = showTrayIconOn;
    trayAddFailures = added || !wanted ? 0 : trayAddFailures + 1;
    const uint32_t wait = trayAddRetryDelayMs(wanted, added, trayAddFailures);
    if (wait != 0) {
        SetTimer(tray, TRAY_ICON_TIMER_ID, wait, showTrayIcon);
    } else if (wanted && !added) {
        writeToLogfile(LOG_LEVEL_WARNING, LOG_TRAY_ICON_NOT_ADDED);
    }
}

// Session notifications reach a window that registers, also when the end-of-session messages
// do not (Corvane as SYSTEM). The session service may not answer yet right at logon: tried
// again on the tray icon's schedule.
VOID CALLBACK registerForSessionNotifications(HWND window, UINT, UINT_PTR, DWORD) {
    KillTimer(window, SESSION_NOTIFICATION_TIMER_ID);
    const bool registered =
        WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION) != FALSE;
    sessionRegistrationFailures = registered ? 0 : sessionRegistrationFailures + 1;
    if (sessionRegistrationFailures == 1) {
        writeToLogfile(LOG_LEVEL_WARNING, LOG_SESSION_NOTIFICATIONS_OFF);
    }
    const uint32_t wait = trayAddRetryDelayMs(true, registered, sessionRegistrationFailures);
    if (wait != 0) {
        SetTimer(window, SESSION_NOTIFICATION_TIMER_ID, wait, registerForSessionNotifications);
    }
}

void setUpTrayWindow(HWND window) {
    taskbarRestartMessage = RegisterWindowMessageA(TASKBAR_CREATED_MESSAGE);
    // Explorer runs with less rights than Corvane as SYSTEM or elevated.
    if (!admitMessagesFromOtherProcesses(window, MessageReceiver::TrayWindow)) {
        writeToLogfile(LOG_LEVEL_WARNING, LOG_TRAY_MESSAGES_NOT_ADMITTED);
    }
    registerForSessionNotifications(window, 0, 0, 0);
}

void showTrayMenu(HWND window) {
    POINT at{};
    GetCursorPos(&at);
    HMENU menu = CreatePopupMenu();
    for (const TrayMenuItem& item : trayMenuItems(foundDefaultInstallationType, programPaused)) {
        AppendMenuA(menu, MF_STRING, item.id, item.text);
    }
    // A menu whose owner is not in front does not close when the user clicks elsewhere.
    SetForegroundWindow(window);
    TrackPopupMenu(menu, TPM_BOTTOMALIGN, at.x, at.y, 0, window, nullptr);
    PostMessageA(window, WM_NULL, 0, 0);
    DestroyMenu(menu);
}

void carryOut(TrayAction action, HWND window) {
    switch (action) {
        case TrayAction::OpenConfiguration:
            openOrShowGUI();
            break;
        case TrayAction::Pause:
            shellRequests().setPaused(true);
            break;
        case TrayAction::Resume:
            shellRequests().setPaused(false);
            break;
        case TrayAction::Quit:
            shellRequests().shutDownAndExit(0);  // never returns
            break;
        case TrayAction::ShowMenu:
            showTrayMenu(window);
            break;
        case TrayAction::None:
            break;
    }
}

}  // namespace

LRESULT CALLBACK TrayIconWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            setUpTrayWindow(window);
            break;
        case WM_DESTROY:
            WTSUnRegisterSessionNotification(window);
            // A window's properties are the program's to remove before it goes.
            RemovePropA(window, MOVE_ENDS_TAKEN_PROPERTY);
            RemovePropA(window, REHOMED_MONITOR_PROPERTY);
            RemovePropA(window, TRAY_ICON_ATTEMPTS_PROPERTY);
            PostQuitMessage(0);  // ends the main loop
            break;
        case WM_WTSSESSION_CHANGE:
            shellRequests().serveSessionChange(static_cast<uint32_t>(wParam),
                                               static_cast<uint32_t>(lParam));
            break;
        case WM_TRAY_ADD_REQUEST:
            showTrayIcon();
            break;
        case WM_TRAY_ADD_DONE:
            trayAddDone(window, wParam != 0);
            break;
        case WM_DISPLAYCHANGE:
            checkMonitors();
            break;
        case WM_POWERBROADCAST:
            if (wParam == PBT_APMRESUMEAUTOMATIC) {
                writeToLogfile(LOG_LEVEL_INFO, LOG_SYSTEM_RESUMED);
                sendResetHooksAndListenersMsg();
            }
            break;
        case WM_ENDSESSION:
            // The session ends with the process: save the settings and shut down in order now.
            if (wParam != FALSE) {
                shellRequests().shutDownAndExit(0);
            }
            break;
        case WM_COMMAND:
            carryOut(trayCommandAction(wParam, foundDefaultInstallationType), window);
            break;
        case WM_ACTIVATEAPP:
            // The tray menu or the first-run dialog comes in front or leaves it: keyboard raw
            // input follows.
            requestKeyboardListenerCheck();
            break;
        case WM_TRAY_ICON_CALLBACK:
            carryOut(trayIconAction(static_cast<uint32_t>(lParam)), window);
            break;
        default:
            if (message != 0 && message == taskbarRestartMessage && showTrayIconOn) {
                trayAddFailures = 0;  // a new shell: a new round of attempts
                showTrayIcon();
            }
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void showTrayIcon() {
    HWND tray = static_cast<HWND>(trayWnd.load());
    if (tray == nullptr) {
        return;
    }
    if (GetWindowThreadProcessId(tray, nullptr) != GetCurrentThreadId()) {
        PostMessageA(tray, WM_TRAY_ADD_REQUEST, 0, 0);
        return;
    }
    KillTimer(tray, TRAY_ICON_TIMER_ID);
    if (!showTrayIconOn) {
        trayAddFailures = 0;
        return;
    }
    trayAddAttempts().request();
}

VOID CALLBACK showTrayIcon(HWND, UINT, UINT_PTR, DWORD) {
    showTrayIcon();
}

namespace {

void removeTrayIcon(bool forGood) {
    std::lock_guard<std::mutex> lock(nidMutex);
    trayIconRemovedForGood = trayIconRemovedForGood || forGood;
    if (nid.cbSize != 0 && shellTrayAnswers()) {
        Shell_NotifyIconA(NIM_DELETE, &nid);
    }
}

}  // namespace

void removeTrayIcon() {
    removeTrayIcon(false);
}

void removeTrayIconForGood() {
    removeTrayIcon(true);
}
