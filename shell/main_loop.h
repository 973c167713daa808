// The main thread's message loop and the requests other threads post to it. The queue comes
// through MessagePump, so the loop runs on any host. Main thread.
#pragma once

#include <cstdint>

struct ThreadMessage {
    uint32_t message = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

class MessagePump {
  public:
    virtual ~MessagePump() = default;
    // Blocks for the next message; false when the wait itself failed.
    virtual bool waitNext() = 0;
    // Takes a message already queued; false when the queue is empty.
    virtual bool peekNext() = 0;
    // The message fetched last by waitNext or peekNext.
    virtual ThreadMessage current() = 0;
    virtual void dispatchCurrent() = 0;
    virtual void moveMouse(int32_t x, int32_t y) = 0;
    virtual void specialRequest(int32_t command) = 0;
};

// Serves messages until WM_QUIT is fetched (waiting or draining), the wait fails, or
// exitOnNextEvent is set. WM_QUIT is never dispatched.
void runMainLoop(MessagePump& pump);

enum class SpecialAction {
    None,
    ResetHooksAndListeners,
    RemoveHooksForPause,
    InstallPlacementHooks,
    RemovePlacementHooks,
    // An input thread ended while the program runs: start it again (with a reset, whenever
    // the last one was).
    RestartMouseListener,
    RestartKeyboardListener,
};

// What a special request asks of the main thread now.
SpecialAction decideSpecialMessage(int32_t command, int64_t nowMs, int64_t lastResetAttemptMs,
                                   bool paused);
