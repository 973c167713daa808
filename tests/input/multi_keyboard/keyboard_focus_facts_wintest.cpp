// Where a redirected key's copy may go, read off the system: a window counts as having the
// keyboard focus when it, or the dialog it owns, is in front and the focus is in it or one of
// its child windows, whichever thread owns that child.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "input/focus_return/focus_return.h"
#include "input/multi_keyboard/keyboard_input_services_win32.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"

namespace {

constexpr UINT TAKE_FOCUS = WM_APP + 40;
constexpr DWORD ANSWER_LIMIT_MS = 2000;

LRESULT CALLBACK focusTakingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TAKE_FOCUS) {
        SetFocus(window);
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A window made by a thread of its own, with its message loop: a top-level window, a child of
// another thread's window, or a dialog another window owns. WM_APP + 40 makes it take the focus.
class ThreadWindow {
  public:
    enum class Kind { TopLevel, Child, Owned };
    ThreadWindow(Kind kind, HWND relative, int x) {
        thread_ = std::thread([this, kind, relative, x] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = focusTakingProcedure;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "CvnFocusFactsWindow";
            RegisterClassA(&wc);
            const DWORD style = kind == Kind::Child   ? WS_CHILD | WS_VISIBLE
                                : kind == Kind::Owned ? WS_POPUP | WS_CAPTION | WS_VISIBLE
                                                      : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
            const int left = kind == Kind::Child ? 10 : x;
            HWND w = CreateWindowExA(0, wc.lpszClassName, "focus facts", style, left, 100, 200, 120,
                                     kind == Kind::TopLevel ? nullptr : relative, nullptr,
                                     wc.hInstance, nullptr);
            threadId_ = GetCurrentThreadId();
            window_ = w;
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            DestroyWindow(w);
        });
        driver::pumpUntil([this] { return window_.load() != nullptr; }, 3000);
    }
    ~ThreadWindow() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND window() const { return window_; }
    // Asks the window's thread to give it the focus; false when the thread did not answer.
    bool takeFocus() const {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(window_, TAKE_FOCUS, 0, 0, SMTO_ABORTIFHUNG, ANSWER_LIMIT_MS,
                                   &result) != 0;
    }

  private:
    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<DWORD> threadId_{0};
};

bool keyboardFocusInBecomes(HWND window, bool expected) {
    KeyboardInputServices& services = systemKeyboardInputServices();
    return waits::waitUntil([&] { return services.keyboardFocusIn(window) == expected; }, 3000,
                            "the keyboard focus as expected", driver::pumpMessages, 10);
}

TEST(KeyboardFocusFacts, AWindowWhoseFocusIsInAChildOfAnotherThreadHasIt) {
    ThreadWindow frame(ThreadWindow::Kind::TopLevel, nullptr, 300);
    ASSERT_NE(frame.window(), nullptr);
    ThreadWindow content(ThreadWindow::Kind::Child, frame.window(), 0);
    ASSERT_NE(content.window(), nullptr);
    ThreadWindow other(ThreadWindow::Kind::TopLevel, nullptr, 700);
    setForegroundAndFocusSoon(frame.window());
    ASSERT_TRUE(waits::waitUntil([&] { return GetForegroundWindow() == frame.window(); }, 3000,
                                 "the frame in front", driver::pumpMessages, 10));
    ASSERT_TRUE(content.takeFocus());
    EXPECT_TRUE(keyboardFocusInBecomes(frame.window(), true))
        << "the focus is in the frame's child, on another thread";
    EXPECT_FALSE(systemKeyboardInputServices().keyboardFocusIn(other.window()));
}

TEST(KeyboardFocusFacts, AWindowWhoseDialogIsInFrontHasIt) {
    ThreadWindow owner(ThreadWindow::Kind::TopLevel, nullptr, 300);
    ASSERT_NE(owner.window(), nullptr);
    ThreadWindow dialog(ThreadWindow::Kind::Owned, owner.window(), 350);
    ASSERT_NE(dialog.window(), nullptr);
    ThreadWindow other(ThreadWindow::Kind::TopLevel, nullptr, 700);
    setForegroundAndFocusSoon(dialog.window());
    ASSERT_TRUE(waits::waitUntil([&] { return GetForegroundWindow() == dialog.window(); }, 3000,
                                 "the dialog in front", driver::pumpMessages, 10));
    ASSERT_TRUE(dialog.takeFocus());
    EXPECT_TRUE(keyboardFocusInBecomes(owner.window(), true)) << "its dialog is in front";
    EXPECT_FALSE(systemKeyboardInputServices().keyboardFocusIn(other.window()));
}

}  // namespace
