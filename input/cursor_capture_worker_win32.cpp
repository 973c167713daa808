// The capture worker; see cursor_capture_worker_win32.h. Asked from any thread (mostly the
// hooks'); the captures run on the worker's own thread.
#include "input/cursor_capture_worker_win32.h"

#include <windows.h>

#include <mutex>
#include <thread>

#include "input/cursor_capture_pacing.h"
#include "input/ghost_pointer_shape_win32.h"
#include "input/ghost_pointers.h"

namespace {

// Never destroyed: the worker waits on it until the process ends.
CaptureRequests& captureRequests() {
    static CaptureRequests* const shared = new CaptureRequests;
    return *shared;
}
std::once_flag captureWorkerStarted;

class ScreenCapture : public CaptureSystem {
  public:
    void capture(int32_t mouse) override {
        checkAndUpdateMouseCursor(mouse);
        readBackgroundUnderGhost(mouse);
    }
    void pauseMs(int32_t ms) override { Sleep(static_cast<DWORD>(ms)); }
};

void captureWorker() {
    ScreenCapture system;
    CaptureRequests& requests = captureRequests();
    for (;;) {
        serveCaptureBurst(requests.waitForRequests(), requests, system);
    }
}

}  // namespace

void startCursorCaptureWorker() {
    std::call_once(captureWorkerStarted, [] {
        captureRequests();
        std::thread(captureWorker).detach();
    });
}

void askCursorCaptureWorker(int mouse) {
    startCursorCaptureWorker();
    captureRequests().request(mouse);
}
