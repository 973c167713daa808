// How long the hook callbacks take, per kind of event: a table of counts per microsecond up to
// 2 ms and per 100 us up to 102 ms, and the longest time seen. The program fills it when asked
// (see hook_timing_win32.h) and the benchmark reads it from another process, so it is plain
// data of a fixed layout. Plain logic; any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

enum class HookEventKind : uint8_t { Move = 0, Click = 1, Key = 2 };
constexpr int HOOK_EVENT_KINDS = 3;

constexpr uint32_t HOOK_TIME_FINE_LIMIT_US = 2000;  // 1 us steps below this
constexpr uint32_t HOOK_TIME_COARSE_STEP_US = 100;  // then steps of 100 us
constexpr uint32_t HOOK_TIME_COARSE_LIMIT_US = 102000;
constexpr int HOOK_TIME_BUCKETS = static_cast<int>(
    HOOK_TIME_FINE_LIMIT_US +
    (HOOK_TIME_COARSE_LIMIT_US - HOOK_TIME_FINE_LIMIT_US) / HOOK_TIME_COARSE_STEP_US + 1);

struct HookTimeTable {
    std::atomic<uint32_t> counts[HOOK_EVENT_KINDS][HOOK_TIME_BUCKETS];
    std::atomic<uint32_t> longestUs[HOOK_EVENT_KINDS];
};

// The bucket of a time; times from 102 ms on share the last one.
int hookTimeBucket(uint32_t micros);
// The longest time a bucket holds (the last bucket: its lower end).
uint32_t hookTimeBucketTopUs(int bucket);

void recordHookTime(HookTimeTable& table, HookEventKind kind, uint32_t micros);
void clearHookTimes(HookTimeTable& table);

struct HookTimeSummary {
    uint64_t count = 0;
    uint32_t medianUs = 0;  // each the top of the bucket that holds it
    uint32_t p99Us = 0;
    uint32_t longestUs = 0;  // exact
};
HookTimeSummary summariseHookTimes(const HookTimeTable& table, HookEventKind kind);

// Name of the shared memory that holds a process's table: "Local\CorvaneHookTimes.<process id>".
std::string hookTimesSharedName(uint32_t processId);
