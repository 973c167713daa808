// Helpers of the Wine tests of the input threads: the window classes Initialisation registers
// and a thread with a message loop (the main thread's part).
#pragma once

#include <windows.h>

#include <functional>
#include <future>
#include <thread>

#include "input/ghost_pointer/ghost_pointers_win32.h"
#include "input/ghost_pointer/ghost_state.h"
#include "input/raw_input/listener_windows_win32.h"
#include "input/raw_input/listeners.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/window_names.h"
#include "tests/common/wait_until.h"
#include "tests/driver/driver.h"

namespace wintest {

inline void registerClass(const char* name, WNDPROC procedure) {
    driver::registerWindowClass(name, procedure);
}

// The classes of the input threads' windows, as Initialisation registers them.
inline void registerInputWindowClasses() {
    Corvane::Instance()->instanceHandle = GetModuleHandleA(nullptr);
    registerClass(GHOST_POINTER_CLASS, GhostPointerWindowProc);
    registerClass(MOUSE_LISTENER_CLASS, RawInputMouseWindowProc);
    registerClass(KEYBOARD_LISTENER_CLASS, RawInputKeyboardWindowProc);
}

// Whether this process started its listener threads already; they start once per process.
inline bool listenersStarted = false;

// Starts the listener threads unpaused with several mice and keyboards, as Initialisation does
// once a type is known; waits until the listener and ghost-pointer windows exist.
inline void startListenersOnce() {
    if (listenersStarted) {
        return;
    }
    listenersStarted = true;
    registerInputWindowClasses();
    programPaused = false;
    multiMouseEnabled = true;
    multiKeyboardEnabled = true;
    rawKeyInputListenerTempDisabled = false;
    // Mouse 0's ghost pointer is shown at its remembered place once created; Wine reports a
    // window appearing under the display's pointer as a mouse move, so the pointer waits apart.
    driver::cursorPosition();
    SetCursorPos(3, 3);
    rawInputListenerSetup();
    waits::pollUntil(
        [] {
            return IsWindow(static_cast<HWND>(rawInputMouseWnd.load())) &&
                   IsWindow(static_cast<HWND>(rawInputKeyboardWnd.load())) &&
                   IsWindow(static_cast<HWND>(ghostCursorWnds[0].load())) &&
                   IsWindow(static_cast<HWND>(ghostCursorWndsInv[0].load()));
        },
        10000);
}

// A thread that runs a function and then its message loop until stop(): what the main thread
// does for the hooks it installs and the windows it owns.
class LoopThread {
  public:
    explicit LoopThread(std::function<void()> start) {
        std::promise<DWORD> started;
        std::future<DWORD> id = started.get_future();
        thread_ = std::thread([&started, start] {
            MSG message;
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists now
            start();
            started.set_value(GetCurrentThreadId());
            while (GetMessageA(&message, nullptr, 0, 0) > 0) {
                if (message.hwnd == nullptr && message.message == RUN_MESSAGE) {
                    (*reinterpret_cast<std::packaged_task<void()>*>(message.lParam))();
                    continue;
                }
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        });
        threadId_ = id.get();
    }
    ~LoopThread() { stop(); }
    LoopThread(const LoopThread&) = delete;
    LoopThread& operator=(const LoopThread&) = delete;

    // Runs a function on the thread and waits for it.
    void run(const std::function<void()>& work) {
        std::packaged_task<void()> task(work);
        std::future<void> done = task.get_future();
        PostThreadMessageA(threadId_, RUN_MESSAGE, 0, reinterpret_cast<LPARAM>(&task));
        done.wait();
    }

    void stop() {
        if (thread_.joinable()) {
            PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
            thread_.join();
        }
    }

    DWORD threadId() const { return threadId_; }

  private:
    static constexpr UINT RUN_MESSAGE = WM_APP + 50;
    std::thread thread_;
    DWORD threadId_ = 0;
};

}  // namespace wintest
