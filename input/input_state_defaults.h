// The input state that its features' own files keep (not rows of the program-wide lists), put
// back the way Restore Defaults puts it back. Any thread that may reset the program-wide state.
#pragma once

// Gives each such row its start value: the last key asked about and the system key's release
// (hooks), the keyboard raw-input time and the copies whose raw input is awaited (several
// keyboards) and the watchdogs' counters. A row added to a feature's own file that Restore
// Defaults resets gets its reset here.
void resetInputStateForDefaults();
