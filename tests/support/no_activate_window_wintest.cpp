// Windows that never take focus, against Wine's window manager side: created, shown, moved and
// hidden, they never become the active window, and a call from another thread than the owner
// does not wait for the owner.
#include "support/no_activate_window_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <future>

#include "tests/driver/driver.h"

namespace {

constexpr char CLASS_NAME[] = "CvnNoActivateTestWindow";
constexpr DWORD TOOL_EX_STYLE = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;

void registerClass() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = CLASS_NAME;
    RegisterClassA(&windowClass);
}

void settle() {
    driver::pumpUntil([] { return false; }, 200);
}

RECT rectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class NoActivateWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        registerClass();
        window = createNoActivateWindow(TOOL_EX_STYLE, CLASS_NAME, "quiet", WS_POPUP | WS_VISIBLE,
                                        RECT{-100, -100, -68, -68}, GetModuleHandleA(nullptr));
        ASSERT_NE(window, nullptr);
        settle();
    }
    void TearDown() override { DestroyWindow(window); }

    void expectNeverActive() const {
        EXPECT_NE(GetActiveWindow(), window);
        EXPECT_NE(GetForegroundWindow(), window);
        EXPECT_NE(GetFocus(), window);
    }

    HWND window = nullptr;
};

TEST_F(NoActivateWindow, CreatedVisibleTopMostAndInactive) {
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_NE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(sameRect(rectOf(window), RECT{-100, -100, -68, -68}));
    expectNeverActive();
}

TEST_F(NoActivateWindow, ShownMovedAndParkedWithoutActivation) {
    showNoActivateAt(window, RECT{200, 150, 248, 198});
    settle();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(sameRect(rectOf(window), RECT{200, 150, 248, 198}));
    expectNeverActive();

    parkNoActivate(window, POINT{-100, -100});
    settle();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(sameRect(rectOf(window), RECT{-100, -100, -52, -52}));  // the size is kept
    expectNeverActive();

    showNoActivateAt(window, RECT{10, 10, 42, 42});
    hideNoActivate(window);
    settle();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(sameRect(rectOf(window), RECT{10, 10, 42, 42}));
    expectNeverActive();
}

// The owner (this thread) is busy and reads no messages: another thread's calls return at
// once, and the owner carries them out, in order, when it reads its messages again.
TEST_F(NoActivateWindow, AnotherThreadDoesNotWaitForTheOwner) {
    auto call = std::async(std::launch::async, [this] {
        showNoActivateAt(window, RECT{300, 200, 332, 232});
        parkNoActivate(window, POINT{-100, -100});
        showNoActivateAt(window, RECT{320, 240, 352, 272});
    });
    const bool returned = call.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    settle();  // lets a waiting call finish when the test fails
    EXPECT_TRUE(returned);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(sameRect(rectOf(window), RECT{320, 240, 352, 272}));
    expectNeverActive();
}

}  // namespace
