// Keyboard pairing: provisional and confirmed pairings of keyboards with mice or windows.
// Keyboard-input thread and short threads.
#pragma once

// The key-up check: whether any key of the current keyboard is still held. Always false.
bool checkIsAnyKeyDown(bool wait);
