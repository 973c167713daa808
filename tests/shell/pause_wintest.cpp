/*
 * Checks on real Win32 queues that pausing or resuming from a second thread posts a
 * WM_MAIN_THREAD_REQUEST, carrying a special command, to the thread stored as mainThreadId. The
 * test thread plays the main thread: it records its id and calls PeekMessageA once so it has a
 * queue before the other thread posts.
 */
#include "shell/pause_win32.h"

#include <gtest/gtest.h>

#include <thread>

#include "shell/main_loop_win32.h"
#include "state/corvane.h"
#include "state/globals.h"
#include "state/thread_messages.h"

namespace {

void CALLBACK ignoreEvent(HWINEVENTHOOK, DWORD, HWND, LONG, LONG, DWORD, DWORD) {}

TEST(PauseWin32, APauseFromAnotherThreadHasTheMainThreadRemoveItsWinEventHook) {
    Corvane* program = Corvane::Instance();
    program->mainThreadId = GetCurrentThreadId();
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    // A real out-of-context foreground hook, stored in foregroundEventHook for the pause handling
    // to remove.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                         ignoreEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    program->foregroundEventHook = hook;

    std::thread configurationThread([] { setProgramPaused(true); });
    configurationThread.join();
    EXPECT_TRUE(programPaused);

    // The request waits in the main thread's queue; serving it removes the hook here.
    ASSERT_TRUE(
        PeekMessageA(&message, nullptr, WM_MAIN_THREAD_REQUEST, WM_MAIN_THREAD_REQUEST, PM_REMOVE));
    EXPECT_EQ(static_cast<int32_t>(message.wParam), SPECIAL_MESSAGE_WPARAM);
    EXPECT_EQ(static_cast<int32_t>(message.lParam), SPECIAL_MESSAGE_PAUSE_HOOKS);
    // Serving the request as the main loop would removes the hook, so the later UnhookWinEvent
    // fails.
    processSpecialMessage(static_cast<int32_t>(message.lParam));
    EXPECT_FALSE(UnhookWinEvent(hook)) << "the hook was still installed";
}

TEST(PauseWin32, ResumingAsksTheMainThreadForAResetOfHooksAndListeners) {
    Corvane::Instance()->mainThreadId = GetCurrentThreadId();
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
    programPaused = true;
    std::thread configurationThread([] { setProgramPaused(false); });
    configurationThread.join();
    EXPECT_FALSE(programPaused);
    ASSERT_TRUE(
        PeekMessageA(&message, nullptr, WM_MAIN_THREAD_REQUEST, WM_MAIN_THREAD_REQUEST, PM_REMOVE));
    EXPECT_EQ(static_cast<int32_t>(message.lParam), SPECIAL_MESSAGE_RESET_HOOKS);
}

}  // namespace
