// Whether a request for the configuration window starts its thread, brings the open window
// forward, or is kept until the closing window is gone. Requests: any thread; the closing and the
// end of the thread: configuration thread.
#pragma once

#include <atomic>

enum class ConfigWindowRequest {
    StartThread,     // no window: start a configuration thread
    ShowOpenWindow,  // open, or being made: bring it forward (a window being made comes by itself)
    OpenAfterClose,  // closing: the ending thread starts the next window
};

class ConfigWindowLifecycle {
  public:
    // Never waits, whatever the window's thread is doing.
    ConfigWindowRequest request();
    // The window began to close (close box, Save and Close, its destruction).
    void closing();
    // The configuration thread left its loop. True: a request came while the window closed, and
    // the caller starts the next configuration thread (never while the program shuts down).
    bool threadEnded(bool shuttingDown);

  private:
    enum State { Closed, Open, Closing, ClosingReopen };
    std::atomic<int> state_{Closed};
};
