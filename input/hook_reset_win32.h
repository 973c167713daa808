// Removing and reinstalling the hooks and raw-input listeners. Main thread.
#pragma once

void resetHooksAndListeners();
