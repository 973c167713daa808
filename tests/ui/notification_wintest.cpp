// Notifications and the pause switch in the test process: a popup belongs to the thread that
// showed it and is removed by a message posted to it, also when another thread switches the
// program; and a thousand pause/resume cycles, each resume rebuilding hooks and listeners,
// leave no GDI objects, handles or threads behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/window_names.h"
#include "engine/corvane.h"
#include "engine/globals.h"
#include "engine/pause_win32.h"
#include "tests/input/listener_fixtures_win32.h"
#include "tests/input/main_thread_requests_win32.h"
#include "tests/support/process_usage_win32.h"
#include "ui/notification_win32.h"

namespace {

struct ResourceCounts {
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
    DWORD handles = 0;
    int threads = 0;
};

ResourceCounts countResources() {
    ResourceCounts counts;
    counts.gdiObjects = wintest::gdiObjectsOfThisProcess();
    counts.userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    counts.handles = wintest::handlesOfThisProcess();
    counts.threads = wintest::threadsOfThisProcess();
    return counts;
}

class NotificationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        initialiseArrays();
        wintest::registerInputWindowClasses();
        wintest::registerClass(NOTIFICATION_CLASS, NotificationWindowProc);
        Corvane::Instance()->mainThreadId = GetCurrentThreadId();
        {
            std::lock_guard<std::mutex> lock(screensMutex);
            screens[0] = ScreenInfo{0, 0, 1920, 1080, 1.0f};
        }
        screenCount = 1;
        currentMouse = 0;
        onScreen[0] = 0;
        mouseCount = 0;
        programPaused = false;
        notificationTimer = 0;
        notificationWindow = nullptr;
    }

    static bool notificationGone(HWND window) {
        return wintest::waitUntil([window] { return IsWindow(window) == FALSE; }, 3000);
    }
};

TEST_F(NotificationTest, APopupOfAnotherThreadIsRemovedAfterAboutASecond) {
    wintest::LoopThread owner([] {});
    HWND popup = nullptr;
    const ULONGLONG shown = GetTickCount64();
    owner.run([&popup] {
        showNotification("Corvane Disabled");
        popup = static_cast<HWND>(notificationWindow.load());
    });
    ASSERT_TRUE(IsWindowVisible(popup));
    RECT rect{};
    GetWindowRect(popup, &rect);
    EXPECT_EQ(rect.left, 1920 - 300);
    EXPECT_EQ(rect.top, 50);
    ASSERT_TRUE(notificationGone(popup));
    const ULONGLONG lifetime = GetTickCount64() - shown;
    EXPECT_GE(lifetime, 900u);
    EXPECT_LT(lifetime, 2000u);
    EXPECT_EQ(notificationTimer, 0);
}

TEST_F(NotificationTest, SwitchingOnAnotherThreadRemovesTheOpenPopupOfTheFirst) {
    wintest::LoopThread owner([] {});
    HWND first = nullptr;
    owner.run([&first] {
        setProgramPaused(true);
        first = static_cast<HWND>(notificationWindow.load());
    });
    ASSERT_NE(first, nullptr);
    // The configuration thread's part: this thread resumes and shows its own popup.
    setProgramPaused(false);
    HWND second = static_cast<HWND>(notificationWindow.load());
    EXPECT_NE(second, first);
    EXPECT_TRUE(wintest::waitUntil([first] { return IsWindow(first) == FALSE; }, 500));
    EXPECT_TRUE(IsWindow(second));
    wintest::serveMainThreadMessages(1500);
    EXPECT_FALSE(IsWindow(second));
}

TEST_F(NotificationTest, AThousandPauseResumeCyclesLeaveNothingBehind) {
    multiKeyboardEnabled = true;
    rawKeyInputListenerTempDisabled = false;
    rawInputListenerSetup();
    ASSERT_TRUE(wintest::waitUntil(
        [] { return Corvane::Instance()->mouseHookHandle.load() != nullptr; }, 5000));
    Corvane::Instance()->InstallHooks();
    const auto cycle = [] {
        setProgramPaused(true);
        wintest::serveMainThreadMessages(0);
        setProgramPaused(false);
        wintest::serveMainThreadMessages(0);  // the reset asked for by the resume runs here
    };
    const auto settle = [] {
        wintest::serveMainThreadMessages(1500);  // the last popup goes, the remover ends
        if (futNotificationRemover.valid()) {
            futNotificationRemover.wait();
        }
        wintest::serveMainThreadMessages(200);
    };
    for (int i = 0; i < 20; ++i) {
        cycle();
    }
    settle();
    const ResourceCounts before = countResources();
    for (int i = 0; i < 1000; ++i) {
        cycle();
    }
    settle();
    const ResourceCounts after = countResources();
    std::printf("gdi %lu->%lu user %lu->%lu handles %lu->%lu threads %d->%d\n", before.gdiObjects,
                after.gdiObjects, before.userObjects, after.userObjects, before.handles,
                after.handles, before.threads, after.threads);
    // A leak of anything per cycle would show as a thousand; the slack is the system's own.
    EXPECT_LE(after.gdiObjects, before.gdiObjects + 10);
    EXPECT_LE(after.userObjects, before.userObjects + 10);
    EXPECT_LE(after.handles, before.handles + 10);
    EXPECT_LE(after.threads, before.threads + 1);
    EXPECT_NE(Corvane::Instance()->mouseHookHandle.load(), nullptr);
    EXPECT_NE(Corvane::Instance()->keyboardHookHandle.load(), nullptr);
}

}  // namespace
