// The capture worker: one thread that captures the pointer shapes behind the ghost pointers,
// paced. Started once (its thread id on the program object)
// and ended by shutdown. Any thread asks; the worker captures on its own thread.
#pragma once

// Starts the capture worker unless it runs (the first request would start it otherwise).
void startCursorCaptureWorker();
// Starts the worker unless it runs and asks it to capture the mouse's pointer; never blocks.
void askCursorCaptureWorker(int mouse);
// Ends the worker's wait: it ends after the capture in hand and is not started again.
void stopCursorCaptureWorker();
// How many workers this process has started, counted as each is started (the worker's own id
// on the program object is set later, by the worker): at most one.
int cursorCaptureWorkersStarted();
