// Start-up: turns the process that won the start-up gate into the running engine. Main thread.
#include "shell/init_win32.h"

#include <windows.h>

#include <cstring>
#include <thread>

#include "input/focus_return/focus_return.h"
#include "input/hooks/hooks_win32.h"
#include "input/multi_mouse/speed_calibration.h"
#include "input/raw_input/listeners.h"
#include "monitors/monitor_rects.h"
#include "monitors/screens.h"
#include "monitors/window_placement_win32.h"
#include "shell/instance_pipe_win32.h"
#include "shell/settings.h"
#include "shell/shutdown_win32.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "state/settings_saver.h"
#include "support/restracker_win32.h"
#include "support/time_and_text.h"
#include "support/utils.h"
#include "ui/config_window_win32.h"
#include "ui/first_run_dialog_win32.h"
#include "ui/picture_resources.h"
#include "ui/tray_win32.h"
#include "ui/window_classes_win32.h"

namespace {

// Delay before the showTrayIcon timer fires: 8000 ms, so the icon appears 8 s after start-up.
constexpr UINT TRAY_ICON_DELAY_MS = 8000;
const char* const FACE = "Segoe UI";

// Plain case-sensitive substring search of the whole command line, so the word matches anywhere,
// also inside a longer argument or the executable path.
bool commandLineHas(const char* word) {
    const char* commandLine = GetCommandLineA();
    return commandLine != nullptr && std::strstr(commandLine, word) != nullptr;
}

IconHandle loadSizedIcon(HINSTANCE instance, WORD id, int width, int height) {
    return LoadImageA(instance, MAKEINTRESOURCEA(id), IMAGE_ICON, width, height, LR_DEFAULTCOLOR);
}

// Each WINDOW_PICTURES entry says where its handle is stored. The favicon is loaded at the system
// icon size; a width and height of 0 load the bitmap at its own size.
void loadPictures(HINSTANCE instance) {
    for (const PictureResource& picture : WINDOW_PICTURES) {
        *picture.loaded = loadSizedIcon(instance, picture.id, picture.width, picture.height);
    }
    faviconIcon = loadSizedIcon(instance, FAVICON_RESOURCE, GetSystemMetrics(SM_CXICON),
                                GetSystemMetrics(SM_CYICON));
    aboutBackgroundBitmap = LoadImageA(instance, MAKEINTRESOURCEA(ABOUT_BACKGROUND_RESOURCE),
                                       IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR);
}

// Weights 400, 600 and 700 are the normal, semibold and bold weights of Windows fonts.
void createFonts() {
    hFontSegoeM14 = CreateTrackedFont(-14, 400, FACE, "f1");
    hFontSegoeM15 = CreateTrackedFont(-15, 400, FACE, "f2");
    hFontSegoeM16 = CreateTrackedFont(-16, 400, FACE, "f3");
    hFontSegoeM18 = CreateTrackedFont(-18, 400, FACE, "f4b");
    hFontSegoeP24 = CreateTrackedFont(24, 400, FACE, "f6");
    hFontSegoeP30 = CreateTrackedFont(30, 400, FACE, "f7");
    hFontSegoeSemiboldM16 = CreateTrackedFont(-16, 600, FACE, "f8");
    hFontSegoeBoldM28 = CreateTrackedFont(-28, 700, FACE, "f9");
    hFontHyperlinkM13 = CreateTrackedHyperlinkFont(-13, 700, FACE, "hf1");
    hFontHyperlinkP24 = CreateTrackedHyperlinkFont(24, 700, FACE, "hf3");
}

void sortMonitorOrdering() {
    // The lock is held while sorting, so another thread holding it never sees the ordering half
    // sorted.
    std::lock_guard<std::mutex> lock(monitorOrderingMutex);
    sortMonitorOrderingByNumber(monitorOrdering);
}

// Mouse slot 0 starts on the default monitor; setDefaultMonitor must run first so that
// defaultMonitor holds a value.
void startFirstMouse() {
    setDefaultMonitor();
    onScreen[0] = defaultMonitor.load();
    resetMouseSpeedBenchmarking(getTimeMillis());
}

}  // namespace

void initialiseProgram() {
    Corvane* program = Corvane::Instance();
    initialiseArrays();
    program->programFolder = std::filesystem::path(GetExecutablePath()).parent_path();
    // Settings come first: runAtLogon, portableMode and every flag tested below come from them.
    loadSettingsFromINI();
    if (program->portableMode) {
        // A portable installation never runs at logon, so a logon start of it leaves at the check
        // below.
        runAtLogon = false;
    }
    // Started at logon while run-at-logon is off: nothing has been created yet.
    if (!runAtLogon && commandLineHas("startuprun")) {
        Sleep(50);
        ExitProcess(0);
    }
    // From now on what changes at run time is saved soon after, on the saver's own thread.
    settingsSaver().start();

    loadPictures(program->instanceHandle);
    createFonts();
    sortMonitorOrdering();
    checkMonitors();
    if (returnKeyboardFocus || returnFocusOnMouseChange) {
        // The foreground window is looked at only when one of the two focus-return settings is on.
        checkForegroundWindowAsync(false);
    }
    programPaused = false;

    HWND tray = registerClassesAndCreateTrayWindow(program->instanceHandle,
                                                   static_cast<HICON>(faviconIcon.load()));
    // Stored before the pipe listener starts, so the thread that serves a ShowConfig finds the
    // tray window.
    trayWnd = tray;
    // Only now, with every class registered, may a "ShowConfig" open the window.
    std::thread(PipeListener).detach();
    if (showTrayIconOn) {
        // showTrayIcon runs on this thread once the 8 s delay has passed.
        SetTimer(tray, TRAY_ICON_TIMER_ID, TRAY_ICON_DELAY_MS, showTrayIcon);
    }

    startFirstMouse();
    scaleMouseCursor = getAccessibilityCursorScale(program->userSid);
    rawKeyInputListenerTempDisabled = true;
    installExitHandlers();
    // No reset of hooks and listeners within the first 10 s.
    lastAttemptedHookAndRawInputInstall = getTimeMillis();
    // showconfig opens the window only once an installation type is known, and hideconfig anywhere
    // on the command line cancels it.
    if (foundDefaultInstallationType && commandLineHas("showconfig") &&
        !commandLineHas("hideconfig")) {
        openOrShowGUI();
    }
    lastCheckedForBenchmarkSaveNeeded = getTimeMillis();

    if (foundDefaultInstallationType) {
        // With a known installation type the raw input listeners and the hooks start at once;
        // otherwise they wait for the dialog.
        rawInputListenerSetup();
        installHooks();
    } else {
        // Paused until the first-run dialog's choice; its loop runs here on the main thread.
        programPaused = true;
        showDefaultInstallationTypeDialog(program->instanceHandle, program->showCommand);
        if (exitOnNextEvent) {
            // Closed without a choice, or asked to exit meanwhile.
            tidyAndClose();
            return;
        }
    }

    // Each top-level window is offered to checkThenRecordPlacement, which records the placements
    // worth recording; the LPARAM is 0.
    if (openOnCurrentWorkScreen) {
        EnumWindows(checkThenRecordPlacement, 0);
    }
    writeToLogfile(LOG_LEVEL_INFO, LOG_INITIALISATION_COMPLETE);
}
