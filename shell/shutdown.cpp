// The orderly shutdown sequence; see shutdown.h. Any thread.
#include "shell/shutdown.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "state/globals.h"
#include "state/log_messages.h"

namespace {

// Waiters block on finishedSignal until markFinished sets finished; the flag stays true until
// resetTidyAndCloseForTests clears it.
std::mutex finishedMutex;
std::condition_variable finishedSignal;
bool finished = false;                   // guarded by finishedMutex
// Lets waitForTidyAndClose tell the thread running the steps from other callers, so a handler
// reached on that same thread does not wait on its own unfinished steps.
std::atomic<uint64_t> runningThread{0};  // the thread running the steps

void markFinished() {
    {
        std::lock_guard<std::mutex> lock(finishedMutex);
        finished = true;
    }
    // Notifies after the lock is released; every waiter's predicate then reads finished under the
    // lock.
    finishedSignal.notify_all();
}

void runSteps(ShutdownSystem& system) {
    exitOnNextEvent = true;
    system.wakeInstancePipe();
    // The ids are read once, so the threads asked to quit are exactly the ones waited for later;
    // an id of 0 is skipped in both loops.
    const uint32_t inputThreads[] = {system.mouseInputThreadId(), system.keyboardInputThreadId()};
    for (uint32_t thread : inputThreads) {
        if (thread != 0) {
            system.postQuit(thread);
        }
    }
    system.stopCursorCapture();
    system.removeAllHooks();
    system.uninstallKeyHookLibrary();
    dllKeyHookInstalled = false;
    system.removeTrayIcon();
    // The save comes after the hooks, the key hook library and the tray icon are gone, and before
    // the waits and the freeing of resources.
    system.saveSettings();
    // The input threads end their own way, windows and all, before the process does.
    for (uint32_t thread : inputThreads) {
        if (thread != 0) {
            system.waitForThreadEnd(thread, INPUT_THREAD_END_WAIT_MS);
        }
    }
    system.log(LOG_LEVEL_INFO, LOG_TIDY_COMPLETE);
    system.freeIconsBitmapAndFonts();
}

}  // namespace

bool runTidyAndClose(ShutdownSystem& system, uint64_t callerThread) {
    // The exchange lets only the first caller run the steps; any later caller gets false at once,
    // even while they are still running, and must wait through waitForTidyAndClose.
    if (tidyAndCloseDone.exchange(true)) {
        return false;
    }
    runningThread = callerThread;
    runSteps(system);
    markFinished();
    return true;
}

bool waitForTidyAndClose(uint64_t callerThread, uint32_t timeoutMs) {
    // Not yet started: reports false without waiting. Called by the running thread: reports the
    // current state, since a wait would only run out its timeout.
    if (!tidyAndCloseDone || runningThread == callerThread) {
        std::lock_guard<std::mutex> lock(finishedMutex);
        return finished;
    }
    std::unique_lock<std::mutex> lock(finishedMutex);
    return finishedSignal.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                   [] { return finished; });
}

void resetTidyAndCloseForTests() {
    std::lock_guard<std::mutex> lock(finishedMutex);
    finished = false;
    runningThread = 0;
    // exitOnNextEvent is cleared too, since runSteps set it.
    tidyAndCloseDone = false;
    exitOnNextEvent = false;
}
