// The capture worker; see cursor_capture_worker_win32.h. Asked from any thread (mostly the
// hooks'); the captures run on the worker's own thread.
#include "input/ghost_pointer/cursor_capture_worker_win32.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "input/ghost_pointer/cursor_capture_pacing.h"
#include "input/ghost_pointer/ghost_pointer_shape_win32.h"
#include "input/ghost_pointer/ghost_pointers.h"
#include "state/corvane.h"
#include "state/globals.h"

namespace {

// Never destroyed: a worker may still wait on it as the process ends.
CaptureRequests& captureRequests() {
    static CaptureRequests* const shared = new CaptureRequests;
    return *shared;
}
std::once_flag captureWorkerStarted;
std::atomic<int> workersStarted{0};

class ScreenCapture : public CaptureSystem {
  public:
    void capture(int32_t mouse) override {
        checkAndUpdateMouseCursor(mouse);
        readBackgroundUnderGhost(mouse);
    }
    void pauseMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }
};

void captureWorker() {
    Corvane::Instance()->cursorCaptureThreadId = GetCurrentThreadId();
    ScreenCapture system;
    CaptureRequests& requests = captureRequests();
    for (uint64_t asked = requests.waitForRequests(); asked != 0;
         asked = requests.waitForRequests()) {
        serveCaptureBurst(asked, requests, system);
    }
    Corvane::Instance()->cursorCaptureThreadId = 0;
}

}  // namespace

void startCursorCaptureWorker() {
    std::call_once(captureWorkerStarted, [] {
        captureRequests();
        ++workersStarted;
        std::thread(captureWorker).detach();
    });
}

void askCursorCaptureWorker(int mouse) {
    startCursorCaptureWorker();
    captureRequests().request(mouse);
}

void stopCursorCaptureWorker() {
    captureRequests().stop();
}

int cursorCaptureWorkersStarted() {
    return workersStarted.load();
}
