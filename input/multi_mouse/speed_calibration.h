// Each mouse's speed benchmark: raw counts per pixel of pointer movement, learned while the mouse
// moves alone, so that mixed movement can place pointers itself. Both sides of the measurement run
// on the mouse-input thread; the save check runs on the task starter's thread and only notes a
// change.
#pragma once

#include <cstdint>

#include "support/geometry.h"

// Restarts the measurement window: the four sums become 0 and the window starts at now.
void resetMouseSpeedBenchmarking(int64_t now);

// Hook side: the pointer's movement since the remembered position is added when both
// components lie within 195 pixels; a larger jump restarts the window.
void feedSpeedCalibration(PointI point, PointI remembered, int64_t now);

// Raw side: counts of mouse `mouse` moving alone. Sums over the window's first 50 ms, evaluates
// between 50 and 75 ms, and restarts after an evaluation or when the window is older.
void feedRawSpeedCalibration(int32_t mouse, int32_t dx, int32_t dy, int64_t now);

// The benchmark after one accepted measurement: one twentieth of the way towards the new ratio,
// never below 0.1. old stays when a sum is zero, a hook sum is 10 pixels or less, or a ratio lies
// outside (0.1, 10).
float nextSpeedBenchmark(float old, int32_t rawX, int32_t rawY, int32_t hookX, int32_t hookY);

// Walks the registered mice and calls save when one has no saved benchmark yet or has drifted
// by more than 20 % from it; stops after a save for drift. Stamps the check's time first.
void runBenchmarkSaveCheck(int64_t now, void (*save)());
