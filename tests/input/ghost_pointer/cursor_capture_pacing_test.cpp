// The capture behind the ghost pointers is paced: requests made while the worker captures or
// pauses are served by one capture after the pause, and the last request is always served.
#include "input/ghost_pointer/cursor_capture_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/wait_until.h"

namespace {

// Records captures and pauses; a pause may run what the hooks ask meanwhile.
class RecordingCapture : public CaptureSystem {
  public:
    std::vector<std::string> calls;
    std::vector<std::function<void()>> duringPauses;  // one per pause, in order
    void capture(int32_t mouse) override { calls.push_back("capture " + std::to_string(mouse)); }
    void pauseMs(int32_t ms) override {
        calls.push_back("pause " + std::to_string(ms));
        if (pauses_ < duringPauses.size()) {
            duringPauses[pauses_]();
        }
        ++pauses_;
    }

  private:
    size_t pauses_ = 0;
};

TEST(CaptureRequests, ManyRequestsBeforeTheWorkerTakesThemAreOneCapturePerMouse) {
    CaptureRequests requests;
    for (int i = 0; i < 1000; ++i) {
        requests.request(0);
    }
    requests.request(3);
    EXPECT_EQ(requests.takeRequests(), (uint64_t{1} << 0) | (uint64_t{1} << 3));
    EXPECT_EQ(requests.takeRequests(), 0u);
}

TEST(CaptureRequests, IndicesOutsideTheMiceAreIgnored) {
    CaptureRequests requests;
    requests.request(-1);
    requests.request(64);
    EXPECT_EQ(requests.takeRequests(), 0u);
}

TEST(CaptureBurst, RequestsDuringAPauseAreServedByOneCaptureAfterIt) {
    CaptureRequests requests;
    RecordingCapture system;
    system.duringPauses = {[&requests] {
        for (int i = 0; i < 50; ++i) {  // the mouse kept moving during the pause
            requests.request(0);
        }
    }};
    serveCaptureBurst(uint64_t{1}, requests, system);
    EXPECT_EQ(system.calls,
              (std::vector<std::string>{"capture 0", "pause 40", "capture 0", "pause 40"}));
}

TEST(CaptureBurst, EveryMouseAskedForIsCapturedOncePerRound) {
    CaptureRequests requests;
    RecordingCapture system;
    system.duringPauses = {[&requests] { requests.request(1); }};
    serveCaptureBurst((uint64_t{1} << 0) | (uint64_t{1} << 2), requests, system);
    EXPECT_EQ(system.calls, (std::vector<std::string>{"capture 0", "capture 2", "pause 40",
                                                      "capture 1", "pause 40"}));
}

TEST(CaptureBurst, CapturesAreAtLeastThePauseApart) {
    CaptureRequests requests;
    RecordingCapture system;
    for (int round = 0; round < 5; ++round) {
        system.duringPauses.push_back([&requests] { requests.request(0); });
    }
    serveCaptureBurst(uint64_t{1}, requests, system);
    ASSERT_EQ(system.calls.size(), 12u);  // six captures, each followed by its pause
    for (size_t i = 0; i < system.calls.size(); i += 2) {
        EXPECT_EQ(system.calls[i], "capture 0");
        EXPECT_EQ(system.calls[i + 1], "pause " + std::to_string(CAPTURE_PAUSE_MS));
    }
}

// The worker runs on a thread of its own, as in the program; the request comes once it sleeps.
TEST(CaptureRequests, ARequestWakesTheWaitingWorker) {
    auto requests = std::make_shared<CaptureRequests>();
    std::packaged_task<uint64_t()> wait([requests] { return requests->waitForRequests(); });
    std::future<uint64_t> taken = wait.get_future();
    std::thread(std::move(wait)).detach();
    const bool asleep = waits::pollUntil([&requests] { return requests->sleeps() > 0; }, 5000);
    if (!asleep) {
        requests->stop();  // ends the worker's wait
    }
    ASSERT_TRUE(asleep) << "the worker never went to sleep in its wait";
    requests->request(5);
    ASSERT_EQ(taken.wait_for(std::chrono::seconds(5)), std::future_status::ready)
        << "the request did not wake the worker";
    EXPECT_EQ(taken.get(), uint64_t{1} << 5);
}

// Shutdown stops the worker: its wait ends with nothing taken, and nothing asked afterwards is
// handed out.
TEST(CaptureRequests, StoppingEndsTheWorkersWaitForGood) {
    auto requests = std::make_shared<CaptureRequests>();
    std::packaged_task<uint64_t()> wait([requests] { return requests->waitForRequests(); });
    std::future<uint64_t> taken = wait.get_future();
    std::thread(std::move(wait)).detach();
    requests->stop();
    ASSERT_EQ(taken.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(taken.get(), 0u);
    requests->request(2);
    EXPECT_EQ(requests->waitForRequests(), 0u);
    EXPECT_EQ(requests->takeRequests(), 0u);
}

TEST(CaptureBurst, AStopDuringAPauseEndsTheBurstAfterIt) {
    CaptureRequests requests;
    RecordingCapture system;
    system.duringPauses = {[&requests] {
        requests.request(0);
        requests.stop();
    }};
    serveCaptureBurst(uint64_t{1}, requests, system);
    EXPECT_EQ(system.calls, (std::vector<std::string>{"capture 0", "pause 40"}));
}

}  // namespace
