// The one orderly shutdown, run at most once per process whichever thread asks first, and the
// rule by which callers end the process only after it has finished. The system calls come
// through ShutdownSystem, so the sequence runs on any host. Any thread.
#pragma once

#include <cstdint>
#include <string>

// How long the shutdown waits for each input thread to leave its loop once asked to.
constexpr uint32_t INPUT_THREAD_END_WAIT_MS = 2000;

class ShutdownSystem {
  public:
    virtual ~ShutdownSystem() = default;
    // Ends the instance-pipe listener's wait.
    virtual void wakeInstancePipe() = 0;
    virtual uint32_t mouseInputThreadId() = 0;
    virtual uint32_t keyboardInputThreadId() = 0;
    virtual void postQuit(uint32_t threadId) = 0;
    // Waits at most timeoutMs until the thread has ended (at once for the calling thread).
    virtual void waitForThreadEnd(uint32_t threadId, uint32_t timeoutMs) = 0;
    // Ends the wait of the ghost pointers' capture worker.
    virtual void stopCursorCapture() = 0;
    virtual void removeAllHooks() = 0;
    virtual void uninstallKeyHookLibrary() = 0;
    virtual void removeTrayIcon() = 0;
    virtual void saveSettings() = 0;
    virtual void log(const std::string& level, const std::string& message) = 0;
    virtual void freeIconsBitmapAndFonts() = 0;
};

// Runs the shutdown steps unless they have started already (tidyAndCloseDone is taken with
// one atomic test-and-set). Returns whether this call ran them.
bool runTidyAndClose(ShutdownSystem& system, uint64_t callerThread);

// A caller about to end the process waits (at most timeoutMs) until the steps have finished,
// so that the settings are saved whole. The thread running the steps does not wait for itself.
// Returns whether the steps have finished.
bool waitForTidyAndClose(uint64_t callerThread, uint32_t timeoutMs);

// For tests: forget that the steps have run.
void resetTidyAndCloseForTests();
