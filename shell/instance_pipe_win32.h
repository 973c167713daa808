// The instance pipe on Windows: the listener thread body and the shutdown's wake-up call.
#pragma once

// Thread body of the instance-pipe thread.
void PipeListener();

// Writes "ExitNow" to this instance's own pipe so the listener's wait ends; does nothing while
// the listener does not serve the pipe (its name may be held by someone else).
void wakeInstancePipeListener();
