// Whether a refused file step is tried again: a virus scanner or the search indexer may hold the
// file for a moment, and a save or read given up then loses the user's settings. Plain rules;
// any thread.
#pragma once

#include <cstdint>

#include "support/windows_values.h"

enum class FileStep {
    Read,     // opening the file to read it
    Replace,  // putting a finished copy in place of the file
};

// Attempts of one step, the first included.
inline constexpr int FILE_STEP_ATTEMPTS = 5;

// The wait in milliseconds before the next attempt of a step refused with error after
// attemptsMade attempts, or -1 to give up.
int32_t fileRetryDelayMs(FileStep step, uint32_t error, int attemptsMade);
