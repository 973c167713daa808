#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <functional>
#include <memory>
#include <thread>

#include "input/focus_return/focus_return.h"
#include "input/multi_keyboard/keyboard_input_services_win32.h"
#include "state/globals.h"
#include "support/task_starter.h"
#include "tests/common/wait_checks.h"
#include "tests/driver/driver.h"
#include "tests/input/mouse_event_recorder.h"
#include "tests/input/thread_window_win32.h"

namespace {

using wintest::ThreadWindow;

// After a focus change the other thread's input must no longer be attached to ours: detaching
// again fails.
bool stillAttached(DWORD other) {
    return AttachThreadInput(other, GetCurrentThreadId(), FALSE) != FALSE;
}

bool becomesForeground(HWND window) {
    return driver::pumpUntil([window] { return GetForegroundWindow() == window; }, 2000);
}

TEST(FocusReturn, InputAttachIsUndoneAtOnce) {
    ThreadWindow target(100, 100);
    ASSERT_NE(target.window(), nullptr);
    setForegroundAndFocus(target.window(), true);
    EXPECT_TRUE(becomesForeground(target.window()));
    EXPECT_FALSE(stillAttached(target.threadId()));
    // The probe tells an attached pair from a detached one.
    ASSERT_TRUE(AttachThreadInput(target.threadId(), GetCurrentThreadId(), TRUE));
    EXPECT_TRUE(stillAttached(target.threadId()));
    EXPECT_FALSE(stillAttached(target.threadId()));
}

TEST(FocusReturn, InputAttachIsUndoneByTheDetachThread) {
    ThreadWindow first(100, 100);
    ThreadWindow target(500, 100);
    setForegroundAndFocus(first.window(), true);
    setForegroundAndFocus(target.window(), false);
    EXPECT_TRUE(becomesForeground(target.window()));
    // The detach runs on its own thread; once it has, nothing is left attached.
    EXPECT_TRUE(waits::waitUntil([&] { return !stillAttached(target.threadId()); }, 2000,
                                 "the detach", driver::pumpMessages, 10));
    // It undoes the first window's pair too, then counts the change as ended. The probe undoes
    // what it finds attached, so it may only look at the end.
    EXPECT_TRUE(waits::waitUntil([] { return !foregroundChangeRunning(); }, 2000,
                                 "the detach thread's end", driver::pumpMessages, 10));
    EXPECT_FALSE(stillAttached(target.threadId()));
    EXPECT_FALSE(stillAttached(first.threadId()));
}

// A window whose thread does not pump messages until it is released: activating it from
// another thread waits for that thread. With inFront it brings itself forward first, as an
// application does that hangs while the user works with it.
class BusyOwnerWindow {
  public:
    explicit BusyOwnerWindow(bool inFront = false) {
        release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = std::thread([this, inFront] {
            HWND w = CreateWindowExA(0, "STATIC", "busy owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     100, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
            if (inFront) {
                SetForegroundWindow(w);
                SetFocus(w);
            }
            threadId_ = GetCurrentThreadId();
            window_ = w;
            WaitForSingleObject(release_, 10000);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                DispatchMessageA(&msg);
            }
            DestroyWindow(w);
        });
        driver::pumpUntil([this] { return window_.load() != nullptr; }, 3000);
    }
    ~BusyOwnerWindow() {
        release();
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        CloseHandle(release_);
    }
    void release() { SetEvent(release_); }
    HWND window() const { return window_; }
    DWORD threadId() const { return threadId_; }

  private:
    HANDLE release_ = nullptr;
    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<DWORD> threadId_{0};
};

// Releases the busy window after 3 s (or limitMs), longer than a call that does not wait may
// take, or when it goes out of scope, whichever comes first: a call that waits for the window's
// thread comes back only then.
class ReleasedAtTheLatest {
  public:
    explicit ReleasedAtTheLatest(BusyOwnerWindow& target, DWORD limitMs = 3000)
        : done_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          started_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          thread_([this, &target, limitMs] {
              SetEvent(started_);
              WaitForSingleObject(done_, limitMs);
              target.release();
          }) {
        // Started before the caller goes on, so that it counts no thread started later.
        WaitForSingleObject(started_, 3000);
    }
    ~ReleasedAtTheLatest() {
        SetEvent(done_);
        thread_.join();
        CloseHandle(done_);
        CloseHandle(started_);
    }
    ReleasedAtTheLatest(const ReleasedAtTheLatest&) = delete;
    ReleasedAtTheLatest& operator=(const ReleasedAtTheLatest&) = delete;

  private:
    HANDLE done_;
    HANDLE started_;
    std::thread thread_;
};

// The mouse on the primary monitor; the touch was on another screen: focus is to go back.
void touchedOnAnotherScreen() {
    initialiseArrays();
    {
        std::lock_guard<std::mutex> lock(screensMutex);
        screens[0] = ScreenInfo{0, 0, 1920, 1080, 1.0f};
    }
    currentMouse = 0;
    onScreen[0] = 0;
    lastMoveWasPen = true;
    lastPenScreen = 1;
    dontReturnKeyboardFocusOnPenUpSameScreen = true;
    changeForegroundLock = false;
}

// A focus return after a touch to a window whose thread does not take messages until it is
// released: `call` starts it and checks what it must at once. Should the call wait for the busy
// thread, the watchdog frees it after 3 s, and the call would come back with the change done
// and its busy flag freed. Then the window comes in front and the busy flag is freed.
void returnFocusToABusyWindow(const std::function<void(HWND)>& call) {
    ThreadWindow elsewhere(600, 100);
    setForegroundAndFocus(elsewhere.window(), true);
    BusyOwnerWindow target;
    ASSERT_NE(target.window(), nullptr);
    touchedOnAnotherScreen();

    {
        const ReleasedAtTheLatest watchdog(target);
        call(target.window());
    }
    EXPECT_TRUE(becomesForeground(target.window()));
    EXPECT_TRUE(waits::waitUntil([] { return !changeForegroundLock.load(); }, 3000,
                                 "the busy flag to be freed", driver::pumpMessages, 10));
    lastMoveWasPen = false;
}

TEST(FocusReturn, TheHooksFocusReturnNeverWaitsForTheWindowsThread) {
    returnFocusToABusyWindow([](HWND window) {
        changeForegroundWindowAsync(window);
        // The change still runs on its task, which holds the busy flag until it is done.
        EXPECT_TRUE(changeForegroundLock.load());
    });
}

// The keyboard hook's focus return takes the key along and returns at once, although the
// window's thread is busy: the change and the key's second sending wait for it elsewhere.
TEST(FocusReturn, TheKeyboardHooksFocusReturnNeverWaitsForTheWindowsThread) {
    const KeyInput key{.virtualKey = VK_F13, .scanCode = 0, .keyUp = false, .extended = false};
    returnFocusToABusyWindow([&key](HWND window) {
        EXPECT_TRUE(returnFocusWithKey(window, key));
        EXPECT_TRUE(changeForegroundLock.load());  // the change still runs elsewhere
        EXPECT_TRUE(holdKeyForFocusReturn(key));   // keys typed meanwhile wait for it
    });
    EXPECT_TRUE(waits::waitUntil([&key] { return !holdKeyForFocusReturn(key); }, 3000,
                                 "the held keys to be sent", driver::pumpMessages, 10));
}

// The keyboard-input thread brings a keyboard's window forward through a thread of its own: it
// takes raw input and the library's questions on while the window's thread is busy, and counts
// the window as having the focus only once the change has undone its input attachment.
TEST(FocusReturn, TheKeyboardThreadsBringForwardNeverWaitsForTheWindowsThread) {
    KeyboardInputServices& services = systemKeyboardInputServices();
    ThreadWindow elsewhere(600, 100);
    setForegroundAndFocus(elsewhere.window(), true);
    ASSERT_TRUE(becomesForeground(elsewhere.window()));
    BusyOwnerWindow target;
    ASSERT_NE(target.window(), nullptr);
    {
        const ReleasedAtTheLatest watchdog(target);
        services.bringToFrontSoon(target.window());
        EXPECT_TRUE(foregroundChangeRunning()) << "a call that waited would find the change ended";
        EXPECT_FALSE(services.keyboardFocusIn(target.window()));
    }
    EXPECT_TRUE(waits::waitUntil([&] { return services.keyboardFocusIn(target.window()); }, 3000,
                                 "the window to have the keyboard focus", driver::pumpMessages,
                                 10));
    EXPECT_FALSE(foregroundChangeRunning());
}

// The keyboard focus of the window's thread, whether or not it is in front.
HWND focusOfThread(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

// An application that hangs in front holds no other window back: the window brought forward
// gets the focus while the hung one still takes no messages, and its thread keeps answering.
TEST(FocusReturn, AHungWindowInFrontHoldsNoHealthyWindowBack) {
    KeyboardInputServices& services = systemKeyboardInputServices();
    ThreadWindow healthy(600, 100);
    BusyOwnerWindow hung(true);
    ASSERT_NE(hung.window(), nullptr);
    ASSERT_TRUE(becomesForeground(hung.window()));
    const ReleasedAtTheLatest watchdog(hung, 8000);

    setForegroundAndFocusSoon(healthy.window());
    EXPECT_TRUE(waits::waitUntil(
        [&] { return focusOfThread(healthy.threadId()) == healthy.window(); }, 2000,
        "the healthy window to have its thread's focus", driver::pumpMessages, 10));
    EXPECT_TRUE(waits::waitUntil([&] { return services.keyboardFocusIn(healthy.window()); }, 2000,
                                 "the keyboard focus in the healthy window", driver::pumpMessages,
                                 10));
    DWORD_PTR ignored = 0;
    EXPECT_NE(SendMessageTimeoutA(healthy.window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 500, &ignored),
              0)
        << "the healthy window's thread waits for the hung one";
    EXPECT_FALSE(AttachThreadInput(healthy.threadId(), hung.threadId(), FALSE))
        << "the healthy thread's input is attached to the hung one's";
}

// Threads started in this process since it began: a thread is counted as it starts, so one that
// is still ending when the next starts is not taken for a second one at work.
std::atomic<int> threadsStarted{0};

void NTAPI countThreadStart(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) {
        threadsStarted.fetch_add(1);
    }
}

// Called by the loader for each thread the process starts.
extern "C" __attribute__((section(".CRT$XLF"), used))
const PIMAGE_TLS_CALLBACK countThreadStartCallback = countThreadStart;

// Holds the task starter, which starts the runner's thread, until it goes out of scope (10 s at
// most): requests made meanwhile come while the runner is at work, however fast Wine ends a change
// and however slowly a busy machine runs this thread.
class HeldTaskStarter {
  public:
    HeldTaskStarter() {
        startSoon([gate = gate_] {
            SetEvent(gate->held);
            WaitForSingleObject(gate->release, 10000);
        });
    }
    ~HeldTaskStarter() { release(); }
    bool held() { return WaitForSingleObject(gate_->held, 3000) == WAIT_OBJECT_0; }
    void release() { SetEvent(gate_->release); }
    HeldTaskStarter(const HeldTaskStarter&) = delete;
    HeldTaskStarter& operator=(const HeldTaskStarter&) = delete;

  private:
    // Shared with the starter's request, which may outlive this.
    struct Gate {
        HANDLE held = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ~Gate() {
            CloseHandle(held);
            CloseHandle(release);
        }
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// Requests while the runner is at work start no thread each: they wait for the one runner, which
// takes the latest. Each request here, for a hung window in front, would on Windows otherwise
// leave a thread stuck on it; the last one, for a healthy window, is the one that counts. Wine
// ends a change to the hung window within ms, so the requests come while the runner's thread is
// yet to start: the task starter is held meanwhile.
TEST(FocusReturn, RequestsWhileAChangeRunsShareOneThread) {
    ThreadWindow healthy(600, 100);
    setForegroundAndFocusSoon(healthy.window());
    ASSERT_TRUE(becomesForeground(healthy.window()));
    ASSERT_TRUE(waits::waitUntil([] { return !foregroundChangeRunning(); }, 2000,
                                 "the first change to end", driver::pumpMessages, 10));
    BusyOwnerWindow hung(true);
    ASSERT_NE(hung.window(), nullptr);
    ASSERT_TRUE(becomesForeground(hung.window()));
    const ReleasedAtTheLatest watchdog(hung, 8000);

    int started = 0;
    {
        HeldTaskStarter starter;
        ASSERT_TRUE(starter.held());
        const int before = threadsStarted.load();
        for (int i = 0; i < 20; ++i) {
            setForegroundAndFocusSoon(hung.window());
        }
        setForegroundAndFocusSoon(healthy.window());
        starter.release();
        EXPECT_TRUE(waits::waitUntil(
            [&] {
                return !foregroundChangeRunning() &&
                       focusOfThread(healthy.threadId()) == healthy.window();
            },
            3000, "the last request to be done", driver::pumpMessages, 10));
        started = threadsStarted.load() - before;
    }
    EXPECT_EQ(started, 1) << "threads started for 21 requests";
    EXPECT_EQ(GetForegroundWindow(), healthy.window());
}

// A window closed before its focus return comes is left alone: the window in front stays, and
// no thread's input is left attached.
TEST(FocusReturn, AClosedWindowIsIgnored) {
    HWND closed = nullptr;
    {
        ThreadWindow gone(500, 100);
        closed = gone.window();
    }
    ASSERT_FALSE(IsWindow(closed));
    ThreadWindow front(100, 100);
    setForegroundAndFocus(front.window(), true);
    ASSERT_TRUE(becomesForeground(front.window()));

    setForegroundAndFocus(closed, true);
    changeForegroundWindow(nullptr, false);
    EXPECT_EQ(GetForegroundWindow(), front.window());
    EXPECT_FALSE(stillAttached(front.threadId()));
    EXPECT_FALSE(changeForegroundLock.load());
}

}  // namespace
