// Start-up of the running engine. Main thread.
#pragma once

// Turns the process that won the start-up gate into the running engine: settings, pictures,
// screens, the tray window, the instance pipe, the input threads and hooks (or the first-run
// dialog, which runs its own loop here).
void initialiseProgram();
