// Orderly shutdown on Windows, the handlers that run it, and the end of the process. Any thread.
#pragma once

// Runs the shutdown steps at most once per process; later calls return at once.
void tidyAndClose();
// SIGINT and SIGTERM: logs, shuts down and ends the process with the signal number.
void closeApplicationSignalHandler(int signalNumber);
// Shuts down (or waits for a shutdown already under way to finish), then ends the process at
// once: detached threads may still run, so no static destructor or exit handler runs after it.
[[noreturn]] void endProcessAfterShutdown(int exitCode);
// Runs the shutdown at process exit, on SIGINT and SIGTERM, and on a terminate call.
void installExitHandlers();
