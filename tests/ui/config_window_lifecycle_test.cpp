#include "ui/config_window_lifecycle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(ConfigWindowLifecycle, TheFirstRequestStartsTheThreadAndLaterOnesShowTheWindow) {
    ConfigWindowLifecycle lifecycle;
    EXPECT_EQ(lifecycle.request(), ConfigWindowRequest::StartThread);
    EXPECT_EQ(lifecycle.request(), ConfigWindowRequest::ShowOpenWindow);
    EXPECT_FALSE(lifecycle.threadEnded(false));
    EXPECT_EQ(lifecycle.request(), ConfigWindowRequest::StartThread) << "closed: a new thread";
}

TEST(ConfigWindowLifecycle, ARequestWhileTheWindowClosesOpensTheNextOnceTheThreadEnded) {
    ConfigWindowLifecycle lifecycle;
    ASSERT_EQ(lifecycle.request(), ConfigWindowRequest::StartThread);
    lifecycle.closing();
    EXPECT_EQ(lifecycle.request(), ConfigWindowRequest::OpenAfterClose);
    EXPECT_EQ(lifecycle.request(), ConfigWindowRequest::OpenAfterClose) << "still one next window";
    lifecycle.closing();  // the destruction that follows the close box changes nothing
    EXPECT_TRUE(lifecycle.threadEnded(false));
    // The ending thread started the next one: it is open now.
    EXPECT_EQ(lifecycle.request(), ConfigWindowRequest::ShowOpenWindow);
    lifecycle.closing();
    EXPECT_FALSE(lifecycle.threadEnded(false)) << "no request this time";
    EXPECT_EQ(lifecycle.request(), ConfigWindowRequest::StartThread);
}

TEST(ConfigWindowLifecycle, AShutdownOpensNothingAfterTheWindow) {
    ConfigWindowLifecycle lifecycle;
    ASSERT_EQ(lifecycle.request(), ConfigWindowRequest::StartThread);
    lifecycle.closing();
    ASSERT_EQ(lifecycle.request(), ConfigWindowRequest::OpenAfterClose);
    EXPECT_FALSE(lifecycle.threadEnded(true));
    EXPECT_EQ(lifecycle.request(), ConfigWindowRequest::StartThread);
}

TEST(ConfigWindowLifecycle, AThreadThatEndsWithoutClosingLeavesItClosed) {
    ConfigWindowLifecycle lifecycle;  // for example when the window could not be made
    ASSERT_EQ(lifecycle.request(), ConfigWindowRequest::StartThread);
    EXPECT_FALSE(lifecycle.threadEnded(false));
    EXPECT_EQ(lifecycle.request(), ConfigWindowRequest::StartThread);
}

// Requests from several threads while the window closes and its thread ends: however they
// interleave, exactly one of them or the ending thread starts the next window, or none is left
// to start because every request came after the end and one of them started it.
TEST(ConfigWindowLifecycle, ConcurrentRequestsDuringTheCloseStartExactlyOneNextWindow) {
    for (int round = 0; round < 50; ++round) {
        ConfigWindowLifecycle lifecycle;
        ASSERT_EQ(lifecycle.request(), ConfigWindowRequest::StartThread);
        lifecycle.closing();
        std::atomic<int> starts{0};
        std::atomic<int> kept{0};
        std::vector<std::thread> requesters;
        for (int i = 0; i < 4; ++i) {
            requesters.emplace_back([&] {
                switch (lifecycle.request()) {
                    case ConfigWindowRequest::StartThread:
                        ++starts;
                        break;
                    case ConfigWindowRequest::OpenAfterClose:
                        ++kept;
                        break;
                    case ConfigWindowRequest::ShowOpenWindow:
                        break;
                }
            });
        }
        const bool endedIntoNext = lifecycle.threadEnded(false);
        for (std::thread& t : requesters) {
            t.join();
        }
        EXPECT_EQ(starts + (endedIntoNext ? 1 : 0), 1) << "round " << round;
        EXPECT_EQ(endedIntoNext, kept > 0 && starts == 0) << "round " << round;
    }
}

}  // namespace
