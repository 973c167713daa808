// Notifications and the pause switch in the test process: the popup reads "Corvane Disabled" or
// "Corvane Enabled" as the switch goes; a popup belongs to the thread that showed it and is
// removed by a message posted to it, also when another thread switches the program; and a thousand
// pause/resume cycles, each resume rebuilding hooks and listeners, leave no GDI objects, handles or
// threads behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "input/hooks/hooks_win32.h"
#include "shell/pause_win32.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/input/main_thread_requests_win32.h"
#include "tests/input/raw_input/listener_fixtures_win32.h"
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

    static ::testing::AssertionResult notificationGone(HWND window) {
        return waits::waitUntil([window] { return IsWindow(window) == FALSE; }, 3000,
                                "the notification to go");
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
    // The owner's thread handles its messages in the order they came: once it has run this, it
    // has handled what the switch posted to the first popup.
    owner.run([] {});
    EXPECT_FALSE(IsWindow(first)) << "the switch did not remove the first popup";
    // This thread has not served its messages since: nothing can have removed its popup yet.
    EXPECT_TRUE(IsWindow(second));
    // The second goes when the remover has counted it down and asked this thread.
    ASSERT_TRUE(waitNotificationRemoverIdle(5000));
    wintest::serveMainThreadMessages(0);
    EXPECT_FALSE(IsWindow(second)) << "the remover did not remove the second popup";
}

// A window's client area as drawn, read from the window, cut down to what differs from the
// background (the top-left pixel): the ink of the text.
struct Ink {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    bool operator==(const Ink& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

Ink inkOf(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const int width = client.right;
    const int height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> all(static_cast<const uint32_t*>(bits),
                              static_cast<const uint32_t*>(bits) + width * height);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);

    const uint32_t background = all.empty() ? 0 : all[0] & 0xFFFFFF;
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((all[y * width + x] & 0xFFFFFF) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    Ink ink;
    if (right < 0) {
        return ink;
    }
    ink.width = right - left + 1;
    ink.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            ink.pixels.push_back(all[y * width + x] & 0xFFFFFF);
        }
    }
    return ink;
}

// The ink of a text drawn in black with the notification's font into a window like the popup.
Ink inkOfText(const std::string& text) {
    HWND window = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, NOTIFICATION_CLASS,
                                  "reference", WS_POPUP, 0, 0, 240, 40, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    HDC dc = GetDC(window);
    SetTextColor(dc, RGB(0, 0, 0));
    HGDIOBJ previous = SelectObject(dc, static_cast<HFONT>(hFontSegoeP24.load()));
    TextOutA(dc, 10, 8, text.c_str(), static_cast<int>(text.size()));
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    const Ink ink = inkOf(window);
    DestroyWindow(window);
    return ink;
}

// What the popup shows is read from the popup, right after the switch showed it (it has no
// painting of its own), and compared with the two texts drawn the same way.
TEST_F(NotificationTest, ThePopupShowsDisabledWhenPausedAndEnabledWhenResumed) {
    hFontSegoeP24 = CreateFontA(24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, "Segoe UI");
    const Ink disabled = inkOfText("Corvane Disabled");
    const Ink enabled = inkOfText("Corvane Enabled");
    ASSERT_FALSE(disabled.pixels.empty());
    ASSERT_FALSE(disabled == enabled);

    setProgramPaused(true);
    const Ink shownWhenPaused = inkOf(static_cast<HWND>(notificationWindow.load()));
    driver::saveWindowPng(static_cast<HWND>(notificationWindow.load()),
                          driver::artifactPath(L"notification_disabled.png"));
    EXPECT_TRUE(shownWhenPaused == disabled) << "the popup does not read Corvane Disabled";
    wintest::serveMainThreadMessages(0);

    setProgramPaused(false);
    const Ink shownWhenResumed = inkOf(static_cast<HWND>(notificationWindow.load()));
    EXPECT_TRUE(shownWhenResumed == enabled) << "the popup does not read Corvane Enabled";
    wintest::serveMainThreadMessages(1500);  // the popup goes before its font does
    DeleteObject(static_cast<HFONT>(hFontSegoeP24.exchange(nullptr)));
}

TEST_F(NotificationTest, AThousandPauseResumeCyclesLeaveNothingBehind) {
    multiKeyboardEnabled = true;
    rawKeyInputListenerTempDisabled = false;
    rawInputListenerSetup();
    ASSERT_TRUE(
        waits::waitUntil([] { return Corvane::Instance()->mouseHookHandle.load() != nullptr; },
                         5000, "the mouse hook to be installed"));
    installHooks();
    const auto cycle = [] {
        setProgramPaused(true);
        wintest::serveMainThreadMessages(0);
        setProgramPaused(false);
        wintest::serveMainThreadMessages(0);  // the reset asked for by the resume runs here
    };
    const auto settle = [] {
        wintest::serveMainThreadMessages(1500);  // the last popup goes, the remover ends
        EXPECT_TRUE(waitNotificationRemoverIdle(5000));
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
