// Mouse speed calibration. Mouse-input thread; the save check on its own short thread.
#include "input/multi_mouse/speed_calibration.h"

#include <cmath>
#include <string>

#include "state/device_slots.h"
#include "state/globals.h"
#include "support/device_description.h"

namespace {

// 195 px is the largest hook step counted; raw counts are summed for 50 ms and evaluated until 75
// ms; a hook sum needs more than 10 px; ratios must lie strictly within (0.1, 10); a benchmark
// never falls below 0.1; 20 % is the drift that calls for a save.
constexpr int32_t HOOK_RANGE = 195;
constexpr int64_t SUM_MS = 50;
constexpr int64_t EVALUATE_UNTIL_MS = 75;
constexpr int32_t LEAST_HOOK_PIXELS = 10;
constexpr float LOWEST_RATIO = 0.1f;
constexpr float HIGHEST_RATIO = 10.0f;
constexpr float LOWEST_BENCHMARK = 0.1f;
constexpr float DRIFT_LIMIT = 0.2f;

// Strict bounds: ratios of exactly 0.1 or 10 are rejected.
bool ratioAcceptable(float ratio) {
    return ratio > LOWEST_RATIO && ratio < HIGHEST_RATIO;
}

// A copy taken under the names' lock.
std::string nameOfMouse(int32_t m) {
    std::lock_guard<std::mutex> lock(mouseNamesMutex);
    return mouseNames[m];
}

// The saved benchmark of a name; false when there is none.
bool savedBenchmark(const std::string& name, float& saved) {
    std::lock_guard<std::mutex> lock(lastSavedMouseBenchmarksMutex);
    const auto found = lastSavedMouseBenchmarks.find(name);
    if (found == lastSavedMouseBenchmarks.end()) {
        return false;
    }
    saved = found->second;
    return true;
}

}  // namespace

void resetMouseSpeedBenchmarking(int64_t now) {
    rawInputBenchDeltaX = 0;
    rawInputBenchDeltaY = 0;
    mouseHookInputBenchDeltaX = 0;
    mouseHookInputBenchDeltaY = 0;
    mouseBenchingSince = now;
}

void feedSpeedCalibration(PointI point, PointI remembered, int64_t now) {
    const int32_t dx = point.x - remembered.x;
    const int32_t dy = point.y - remembered.y;
    // Bounds are inclusive: a step of exactly 195 px on an axis still counts.
    if (dx >= -HOOK_RANGE && dx <= HOOK_RANGE && dy >= -HOOK_RANGE && dy <= HOOK_RANGE) {
        mouseHookInputBenchDeltaX += dx;
        mouseHookInputBenchDeltaY += dy;
        return;
    }
    resetMouseSpeedBenchmarking(now);
}

float nextSpeedBenchmark(float old, int32_t rawX, int32_t rawY, int32_t hookX, int32_t hookY) {
    // Both axes must have moved, so a purely horizontal or vertical movement never changes the
    // benchmark.
    if (rawX == 0 || rawY == 0 || hookX == 0 || hookY == 0 ||
        std::abs(hookX) <= LEAST_HOOK_PIXELS || std::abs(hookY) <= LEAST_HOOK_PIXELS) {
        return old;
    }
    const float rx = static_cast<float>(rawX) / static_cast<float>(hookX);
    const float ry = static_cast<float>(rawY) / static_cast<float>(hookY);
    if (!ratioAcceptable(rx) || !ratioAcceptable(ry)) {
        return old;
    }
    // Example: old 1.0, raw (40, 30), hook (20, 15): both ratios 2, next = (2 + 19 × 1.0) / 20 =
    // 1.05.
    const float next = ((rx + ry) * 0.5f + 19.0f * old) / 20.0f;
    return next < LOWEST_BENCHMARK ? LOWEST_BENCHMARK : next;
}

void feedRawSpeedCalibration(int32_t mouse, int32_t dx, int32_t dy, int64_t now) {
    // Example: window from 0; events at 10 and 30 are summed; the first at 60 evaluates, its own
    // counts unused, and restarts the window at 60; an event first arriving at 80 restarts without
    // evaluating.
    const int64_t elapsed = now - mouseBenchingSince.load();
    if (elapsed > EVALUATE_UNTIL_MS) {
        resetMouseSpeedBenchmarking(now);
        return;
    }
    if (elapsed <= SUM_MS) {
        rawInputBenchDeltaX += dx;
        rawInputBenchDeltaY += dy;
        return;
    }
    mouseSpeedBenchmarks[mouse] = nextSpeedBenchmark(
        mouseSpeedBenchmarks[mouse].load(), rawInputBenchDeltaX.load(), rawInputBenchDeltaY.load(),
        mouseHookInputBenchDeltaX.load(), mouseHookInputBenchDeltaY.load());
    resetMouseSpeedBenchmarking(now);
}

void runBenchmarkSaveCheck(int64_t now, void (*save)()) {
    lastCheckedForBenchmarkSaveNeeded = now;
    for (int32_t m = 0; m < boundedCount(mouseCount); ++m) {
        const std::string name = nameOfMouse(m);
        if (!isStorableDeviceId(name)) {
            // A name with no saved benchmark calls save and the walk goes on, so several mice may
            // each call it.
            continue;  // kept for this run only: never saved, so never missing
        }
        float saved = 0.0f;
        if (!savedBenchmark(name, saved)) {
            save();
            continue;
        }
        const float current = mouseSpeedBenchmarks[m].load();
        // Drift is measured against the current value: current 1.0, saved 0.75 gives 0.25 > 0.2,
        // so save.
        if (std::fabs(current - saved) / current > DRIFT_LIMIT) {
            save();
            return;
        }
    }
}
