// A window made by a thread of its own, with its message loop, for the focus tests: a top-level
// window, a child of another thread's window, or a popup (a dialog) another window owns.
// Sending it WM_APP + 40 makes its thread give it the keyboard focus.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

#include "tests/driver/driver.h"

namespace wintest {

class ThreadWindow {
  public:
    enum class Kind { TopLevel, Child, Owned };

    // A top-level window at a point of the desktop.
    ThreadWindow(int x, int y) : ThreadWindow(Kind::TopLevel, nullptr, x, y) {}
    // A child (at 10,10 in its parent) or an owned popup of `relative`, made on this thread.
    ThreadWindow(Kind kind, HWND relative, int x, int y) {
        thread_ = std::thread([this, kind, relative, x, y] { run(kind, relative, x, y); });
        driver::pumpUntil([this] { return window_.load() != nullptr; }, 3000);
    }
    ~ThreadWindow() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    ThreadWindow(const ThreadWindow&) = delete;
    ThreadWindow& operator=(const ThreadWindow&) = delete;

    HWND window() const { return window_; }
    DWORD threadId() const { return threadId_; }
    // Asks the window's thread to give it the focus; false when the thread did not answer.
    bool takeFocus() const {
        constexpr DWORD ANSWER_LIMIT_MS = 2000;
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(window_, TAKE_FOCUS, 0, 0, SMTO_ABORTIFHUNG, ANSWER_LIMIT_MS,
                                   &result) != 0;
    }

  private:
    static constexpr UINT TAKE_FOCUS = WM_APP + 40;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == TAKE_FOCUS) {
            SetFocus(window);
            return 1;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    void run(Kind kind, HWND relative, int x, int y) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CvnThreadWindow";
        RegisterClassA(&wc);  // fails harmlessly once the class exists
        const DWORD style = kind == Kind::Child   ? WS_CHILD | WS_VISIBLE
                            : kind == Kind::Owned ? WS_POPUP | WS_CAPTION | WS_VISIBLE
                                                  : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        const bool child = kind == Kind::Child;
        HWND w = CreateWindowExA(
            0, wc.lpszClassName, "focus test", style, child ? 10 : x, child ? 10 : y, 300, 200,
            kind == Kind::TopLevel ? nullptr : relative, nullptr, wc.hInstance, nullptr);
        threadId_ = GetCurrentThreadId();
        window_ = w;
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        DestroyWindow(w);
    }

    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<DWORD> threadId_{0};
};

}  // namespace wintest
