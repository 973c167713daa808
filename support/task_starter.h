// Starting tasks and detached threads for a thread that must not pay for starting one: under
// Wine starting a thread takes several ms, tens of ms on a busy machine, and the mouse hook must
// answer every event at once. One starter thread runs the requests in the order they came; each
// request starts its task (or thread) and returns. Any thread.
#pragma once

#include <functional>

// Starts the starter thread unless it runs; call it before the first request (the mouse-input
// thread does so before it installs the hook), or the first request pays for it.
void startTaskStarter();
// Hands the request to the starter thread. Never waits.
void startSoon(std::function<void()> request);
// Runs the job on a detached thread of its own, started by the starter thread: for work that may
// wait (a file on a share, the shell), which no thread that owns a hook may do.
void startDetachedSoon(std::function<void()> job);
