// Where the notification appears, where its text sits, and how long it stays.
#include "ui/notification_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "state/globals.h"

namespace {

TEST(NotificationPlacement, SixtyPixelsInFromTheRightAndFiftyBelowTheTopOfTheScreen) {
    struct Case {
        const char* name;
        ScreenInfo screen;
        PointI at;
    };
    const Case cases[] = {
        {.name = "primary", .screen = {0, 0, 1920, 1080, 1.0f}, .at = {1620, 50}},
        {.name = "left of the primary", .screen = {-1024, 0, 1024, 768, 1.0f}, .at = {-300, 50}},
        {.name = "above the primary",
         .screen = {1920, -1024, 1280, 1024, 1.0f},
         .at = {2900, -974}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(notificationPosition(c.screen, BASE_DPI), c.at) << c.name;
    }
}

TEST(NotificationPlacement, AtHigherDpiTheGapsAndThePopupScale) {
    const ScreenInfo screen{.left = 0, .top = 0, .width = 3840, .height = 2160, .scale = 2.0f};
    EXPECT_EQ(notificationPosition(screen, 192), (PointI{.x = 3240, .y = 100}));
    EXPECT_EQ(notificationPosition(screen, 144), (PointI{.x = 3390, .y = 75}));
    EXPECT_EQ(notificationTextLeft(300, 192), 90) << "centred in the 480 pixel wide popup";
}

TEST(NotificationPlacement, TextIsCentredAlsoWhenWiderThanThePopup) {
    EXPECT_EQ(notificationTextLeft(150, BASE_DPI), 45);
    EXPECT_EQ(notificationTextLeft(151, BASE_DPI), 44);   // 89 / 2
    EXPECT_EQ(notificationTextLeft(301, BASE_DPI), -30);  // -61 / 2, truncated toward zero
}

// A remover driven by a fake clock; things can happen at given times while it sleeps.
class SteppedRemover : public NotificationRemoverSystem {
  public:
    int32_t clock = 0;
    // How long each sleep really takes; as long as asked when 0.
    int32_t sleepTakes = 0;
    std::vector<std::pair<int32_t, std::function<void()>>> events;
    std::vector<std::string> posts;
    void sleepMs(int32_t ms) override {
        clock += sleepTakes != 0 ? sleepTakes : ms;
        for (auto& [at, what] : events) {
            if (at == clock) {
                what();
            }
        }
    }
    int64_t nowMs() override { return clock; }
    void postDestroy(WindowHandle window) override {
        posts.push_back(std::to_string(reinterpret_cast<uintptr_t>(window)) + " at " +
                        std::to_string(clock));
    }
};

WindowHandle popup(uintptr_t n) {
    return reinterpret_cast<WindowHandle>(n);
}

class NotificationCountdown : public ::testing::Test {
  protected:
    void SetUp() override {
        notificationTimer = 0;
        notificationWindow = nullptr;
    }
};

TEST_F(NotificationCountdown, APopupIsRemovedAfterASecond) {
    EXPECT_TRUE(renewNotification(popup(1)));
    SteppedRemover remover;
    notificationRemover(remover);
    EXPECT_EQ(remover.posts, std::vector<std::string>{"1 at 1000"});
    EXPECT_EQ(notificationTimer, 0);
}

// On a busy machine each tick's sleep takes longer than asked: the popup still goes once a
// second has passed, not after ten ticks however long they took.
TEST_F(NotificationCountdown, OversleptTicksCountTheTimeThatPassed) {
    EXPECT_TRUE(renewNotification(popup(1)));
    SteppedRemover remover;
    remover.sleepTakes = 250;
    notificationRemover(remover);
    EXPECT_EQ(remover.posts, std::vector<std::string>{"1 at 1000"});
    EXPECT_EQ(notificationTimer, 0);
}

TEST_F(NotificationCountdown, ASecondPopupWhileCountingStartsNoRemoverAndStaysASecond) {
    EXPECT_TRUE(renewNotification(popup(1)));
    SteppedRemover remover;
    bool secondStartsRemover = true;
    remover.events.push_back({500, [&] { secondStartsRemover = renewNotification(popup(2)); }});
    notificationRemover(remover);
    EXPECT_FALSE(secondStartsRemover);
    // The renewal came during the tick that ended at 500 ms, which still counts.
    EXPECT_EQ(remover.posts, std::vector<std::string>{"2 at 1400"});
}

TEST_F(NotificationCountdown, APopupAfterTheCountEndedStartsExactlyOneNewRemover) {
    renewNotification(popup(1));
    SteppedRemover first;
    notificationRemover(first);
    EXPECT_TRUE(renewNotification(popup(2)));
    EXPECT_FALSE(renewNotification(popup(3)));
    SteppedRemover second;
    notificationRemover(second);
    EXPECT_EQ(second.posts, std::vector<std::string>{"3 at 1000"});
}

}  // namespace
