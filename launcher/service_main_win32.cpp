// wWinMain of CVN_LauncherService.exe: the launcher over the real sessions. Main thread.
#include <windows.h>

#include "launcher/launcher_win32.h"
#include "launcher/session_system_win32.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    // Never destroyed: detached launcher threads may still use it while the process ends.
    static Win32SessionSystem* const sessions = new Win32SessionSystem();
    return launcherMain(commandLine, *sessions);
}
