// The tray icon, its menu and the hidden tray window, which also receives the system-wide
// notices (taskbar re-created, display change, resume from sleep, end of session). Main thread.
#include "ui/tray_win32.h"

#include <cstring>
#include <mutex>

#include "engine/globals.h"
#include "engine/globals_win32.h"
#include "engine/log_messages.h"
#include "engine/logfile.h"
#include "engine/pause_win32.h"
#include "engine/shutdown_win32.h"
#include "input/hook_reset_win32.h"
#include "monitors/screens.h"
#include "ui/config_window_win32.h"
#include "ui/tray_menu.h"

namespace {

const char* const TRAY_TIP = "Corvane";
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
            setProgramPaused(true);
            break;
        case TrayAction::Resume:
            setProgramPaused(false);
            break;
        case TrayAction::Quit:
            endProcessAfterShutdown(0);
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
            s_uTaskbarRestart = RegisterWindowMessageA("TaskbarCreated");
            break;
        case WM_DESTROY:
            PostQuitMessage(0);  // ends the main loop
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
                endProcessAfterShutdown(0);
            }
            break;
        case WM_COMMAND:
            carryOut(trayCommandAction(wParam, foundDefaultInstallationType), window);
            break;
        case WM_TRAY_ICON_CALLBACK:
            carryOut(trayIconAction(static_cast<uint32_t>(lParam)), window);
            break;
        default:
            if (message != 0 && message == s_uTaskbarRestart && showTrayIconOn) {
                showTrayIcon();
            }
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void showTrayIcon() {
    HWND tray = static_cast<HWND>(trayWnd.load());
    KillTimer(tray, TRAY_ICON_TIMER_ID);
    std::lock_guard<std::mutex> lock(nidMutex);
    std::memset(&nid, 0, sizeof(nid));
    nid.cbSize = sizeof(nid);
    nid.hWnd = tray;
    nid.uID = 1;
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = WM_TRAY_ICON_CALLBACK;
    nid.hIcon = static_cast<HICON>(faviconIcon.load());
    std::strncpy(nid.szTip, TRAY_TIP, sizeof(nid.szTip) - 1);
    if (shellTrayAnswers()) {
        Shell_NotifyIconA(NIM_ADD, &nid);
    }
}

VOID CALLBACK showTrayIcon(HWND, UINT, UINT_PTR, DWORD) {
    showTrayIcon();
}

void removeTrayIcon() {
    std::lock_guard<std::mutex> lock(nidMutex);
    if (nid.cbSize != 0 && shellTrayAnswers()) {
        Shell_NotifyIconA(NIM_DELETE, &nid);
    }
}
