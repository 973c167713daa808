// Pacing of the pointer capture behind the ghost pointers. The hooks ask for a capture after
// every event; asking only sets a bit, and wakes the capture worker only when it waits. The
// worker captures the mice asked for, then pauses; what was asked meanwhile is served by one
// capture after the pause, so captures are at least CAPTURE_PAUSE_MS apart and the last event's
// pointer is always captured; once stopped (at shutdown) the worker ends after the capture in
// hand. Plain logic: the hook's thread asks, the worker's thread serves.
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
    // Worker: waits until something is asked, then takes all of it (one bit per mouse); 0 once
    // stopped, which ends the worker.
    uint64_t waitForRequests();
    // Worker: takes what was asked since the last take; 0 when nothing or once stopped.
    uint64_t takeRequests();
    // Ends the worker's wait for good; what is asked from then on is never served.
    void stop();
    // How often the worker went to sleep in its wait, finding nothing asked: a request made
    // after one wakes it.
    uint64_t sleeps() const { return sleeps_.load(); }

  private:
    std::atomic<uint64_t> asked_{0};
    std::atomic<bool> waiting_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<uint64_t> sleeps_{0};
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
