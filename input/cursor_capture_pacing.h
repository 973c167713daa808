// Pacing of the pointer capture behind the ghost pointers. The hooks ask for a capture after
// every event; asking only sets a bit, and wakes the capture worker only when it waits. The
// worker captures the mice asked for, then pauses; what was asked meanwhile is served by one
// capture after the pause, so captures are at least CAPTURE_PAUSE_MS apart and the last event's
// pointer is always captured. Plain logic: the hook's thread asks, the worker's thread serves.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

constexpr int32_t CAPTURE_PAUSE_MS = 40;

class CaptureRequests {
  public:
    // Asks for a capture of the mouse (0..63). Never blocks while the worker is busy or pausing.
    void request(int32_t mouse);
    // Worker: waits until something is asked, then takes all of it (one bit per mouse).
    uint64_t waitForRequests();
    // Worker: takes what was asked since the last take; 0 when nothing.
    uint64_t takeRequests();

  private:
    std::atomic<uint64_t> asked_{0};
    std::atomic<bool> waiting_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
};

class CaptureSystem {
  public:
    virtual ~CaptureSystem() = default;
    virtual void capture(int32_t mouse) = 0;
    virtual void pauseMs(int32_t ms) = 0;
};

// Serves one burst of requests, beginning with `first`: captures each mouse asked for, pauses,
// and goes on with what was asked meanwhile until a pause passes without a request.
void serveCaptureBurst(uint64_t first, CaptureRequests& requests, CaptureSystem& system);
