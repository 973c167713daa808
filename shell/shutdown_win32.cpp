// Orderly shutdown over the real system. Any thread: main loop, tray menu, signal handlers,
// exit and terminate handlers.
#include "shell/shutdown_win32.h"

#include <windows.h>

#include <csignal>
#include <cstdlib>
#include <exception>

#include "input/ghost_pointer/cursor_capture_worker_win32.h"
#include "input/hooks/key_hook_binding.h"
#include "input/watchdogs/hook_reset_win32.h"
#include "shell/instance_pipe_win32.h"
#include "shell/settings.h"
#include "shell/shutdown.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/log_line.h"
#include "state/log_messages.h"
#include "state/logfile.h"
#include "support/restracker_win32.h"
#include "ui/dpi_layout_win32.h"
#include "ui/tray_win32.h"

namespace {

// A shutdown under way on another thread gets this long to save and free everything.
constexpr uint32_t SHUTDOWN_WAIT_MS = 10000;

// The exchange with null means each icon is destroyed at most once, however many threads free it.
void destroyIcon(std::atomic<IconHandle>& icon) {
    if (IconHandle handle = icon.exchange(nullptr)) {
        DestroyIcon(static_cast<HICON>(handle));
    }
}

void freeFont(std::atomic<FontHandle>& font) {
    // The atomic is nulled before SafeDelete, so it never holds a font already freed.
    SafeDelete(static_cast<HFONT>(font.exchange(nullptr)));
}

// Stateless: every step maps to the program's routine, so tidyAndClose builds a fresh one per
// call.
class Win32Shutdown : public ShutdownSystem {
  public:
    void wakeInstancePipe() override { wakeInstancePipeListener(); }
    uint32_t mouseInputThreadId() override { return Corvane::Instance()->mouseInputThreadId; }
    uint32_t keyboardInputThreadId() override { return Corvane::Instance()->keyboardInputThreadId; }
    // WM_QUIT in the thread's queue ends a GetMessage loop there.
    void postQuit(uint32_t threadId) override { PostThreadMessageA(threadId, WM_QUIT, 0, 0); }
    void waitForThreadEnd(uint32_t threadId, uint32_t timeoutMs) override {
        // A thread waiting for its own end would block for the whole timeout.
        if (threadId == GetCurrentThreadId()) {
            return;
        }
        // Only SYNCHRONIZE is asked for; when the thread cannot be opened the wait is skipped.
        if (HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId)) {
            // The wait's result is ignored: past the timeout the shutdown goes on.
            WaitForSingleObject(thread, timeoutMs);
            CloseHandle(thread);
        }
    }
    void stopCursorCapture() override { stopCursorCaptureWorker(); }
    void removeAllHooks() override { removeAllProgramHooks(); }
    void uninstallKeyHookLibrary() override { uninstallDllKeyHook(); }
    void removeTrayIcon() override { ::removeTrayIconForGood(); }
    void saveSettings() override { saveSettingsToINI(); }
    // The shutdown's hooks are gone by then: its thread writes the log's last lines itself,
    // so that they are in the file when the process ends.
    void log(const std::string& level, const std::string& message) override {
        writeToLogfile(level, message);
        flushLogfile();
    }
    void freeIconsBitmapAndFonts() override {
        for (std::atomic<IconHandle>* icon : {&cvnHandIcon, &cvnLogoIcon, &questionMarkIcon,
                                              &switchOnIcon, &switchOffIcon, &faviconIcon}) {
            destroyIcon(*icon);
        }
        if (BitmapHandle bitmap = aboutBackgroundBitmap.exchange(nullptr)) {
            DeleteObject(static_cast<HBITMAP>(bitmap));
        }
        for (std::atomic<FontHandle>* font :
             {&hFontSegoeM14, &hFontSegoeM15, &hFontSegoeM16, &hFontSegoeM18, &hFontSegoeP24,
              &hFontSegoeP30, &hFontSegoeSemiboldM16, &hFontSegoeBoldM28, &hFontHyperlinkM13,
              &hFontHyperlinkP24}) {
            freeFont(*font);
        }
        // The shared DPI resources are freed last, after the six icons, the bitmap and the ten
        // fonts.
        freeDpiResources();
    }
};

// tidyAndClose returns at once when another thread already runs the steps; the wait then holds
// this thread up to SHUTDOWN_WAIT_MS so the process does not end during the save. On the running
// thread the wait returns at once.
void shutdownAndWait() {
    tidyAndClose();
    waitForTidyAndClose(GetCurrentThreadId(), SHUTDOWN_WAIT_MS);
}

// Runs inside the runtime's exit; after a finished shutdown it only confirms that the steps are
// done.
void onProcessExit() {
    shutdownAndWait();
}

// The runtime aborts the process when this returns.
void onTerminate() {
    shutdownAndWait();
}

}  // namespace

void tidyAndClose() {
    Win32Shutdown system;
    runTidyAndClose(system, GetCurrentThreadId());
}

void closeApplicationSignalHandler(int signalNumber) {
    // Written before the shutdown, so the line is in the file once the shutdown's log step flushes
    // it.
    writeToLogfile(LOG_LEVEL_WARNING, caughtSignalMessage(signalNumber));
    // The signal number becomes the process's exit code.
    endProcessAfterShutdown(signalNumber);
}

void endProcessAfterShutdown(int exitCode) {
    shutdownAndWait();
    ExitProcess(static_cast<UINT>(exitCode));
}

void installExitHandlers() {
    std::atexit(onProcessExit);
    std::signal(SIGINT, closeApplicationSignalHandler);
    std::signal(SIGTERM, closeApplicationSignalHandler);
    // The handlers are registered one after another; each of them leads to the same single run of
    // the steps.
    std::set_terminate(onTerminate);
}
