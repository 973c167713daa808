// The table of hook callback times; see hook_timing.h. Any thread.
#include "input/hooks/hook_timing.h"

// Times under 2000 us each get their own bucket; above that, each 100 us shares one. So 2150 us
// lands in bucket 2000 + 150/100 = 2001, and 102000 us or more lands in the last bucket, 3000.
int hookTimeBucket(uint32_t micros) {
    if (micros < HOOK_TIME_FINE_LIMIT_US) {
        return static_cast<int>(micros);
    }
    if (micros >= HOOK_TIME_COARSE_LIMIT_US) {
        return HOOK_TIME_BUCKETS - 1;
    }
    return static_cast<int>(HOOK_TIME_FINE_LIMIT_US +
                            (micros - HOOK_TIME_FINE_LIMIT_US) / HOOK_TIME_COARSE_STEP_US);
}

uint32_t hookTimeBucketTopUs(int bucket) {
    const auto b = static_cast<uint32_t>(bucket);
    if (b < HOOK_TIME_FINE_LIMIT_US) {
        return b;
    }
    if (bucket >= HOOK_TIME_BUCKETS - 1) {
        return HOOK_TIME_COARSE_LIMIT_US;
    }
    // Reverses hookTimeBucket for the coarse range: bucket 2001 holds 2100..2199 us and returns
    // 2000 + 2*100 - 1 = 2199.
    return HOOK_TIME_FINE_LIMIT_US + (b - HOOK_TIME_FINE_LIMIT_US + 1) * HOOK_TIME_COARSE_STEP_US -
           1;
}

void recordHookTime(HookTimeTable& table, HookEventKind kind, uint32_t micros) {
    const int k = static_cast<int>(kind);
    table.counts[k][hookTimeBucket(micros)].fetch_add(1, std::memory_order_relaxed);
    uint32_t longest = table.longestUs[k].load(std::memory_order_relaxed);
    // On failure, compare_exchange_weak reloads longest. The loop ends once this time is stored or
    // another thread has stored one at least as long.
    while (micros > longest &&
           !table.longestUs[k].compare_exchange_weak(longest, micros, std::memory_order_relaxed)) {
    }
}

void clearHookTimes(HookTimeTable& table) {
    for (int k = 0; k < HOOK_EVENT_KINDS; ++k) {
        for (std::atomic<uint32_t>& count : table.counts[k]) {
            count.store(0, std::memory_order_relaxed);
        }
        table.longestUs[k].store(0, std::memory_order_relaxed);
    }
}

namespace {

// The top of the bucket holding the event at this rank (0-based) in time order.
uint32_t timeAtRank(const HookTimeTable& table, int kind, uint64_t rank) {
    uint64_t seen = 0;
    // Adds counts from the fastest bucket up. With counts 3 and 2 in buckets 5 and 6, rank 3 is
    // first passed at bucket 6. It returns 0 if the counts read here never pass rank, as when a
    // clear runs between this scan and the caller's.
    for (int b = 0; b < HOOK_TIME_BUCKETS; ++b) {
        seen += table.counts[kind][b].load(std::memory_order_relaxed);
        if (seen > rank) {
            return hookTimeBucketTopUs(b);
        }
    }
    return 0;
}

}  // namespace

HookTimeSummary summariseHookTimes(const HookTimeTable& table, HookEventKind kind) {
    const int k = static_cast<int>(kind);
    HookTimeSummary summary;
    for (int b = 0; b < HOOK_TIME_BUCKETS; ++b) {
        summary.count += table.counts[k][b].load(std::memory_order_relaxed);
    }
    summary.longestUs = table.longestUs[k].load(std::memory_order_relaxed);
    if (summary.count == 0) {
        return summary;
    }
    // A bucket's top may lie above the longest time it holds.
    const auto atMostLongest = [&summary](uint32_t us) {
        return us < summary.longestUs ? us : summary.longestUs;
    };
    // For 4 events, rank (4-1)/2 = 1 is the second fastest. The p99 rank (count*99+99)/100 - 1 is
    // 98 for 100 events and 0 for one.
    summary.medianUs = atMostLongest(timeAtRank(table, k, (summary.count - 1) / 2));
    summary.p99Us = atMostLongest(timeAtRank(table, k, (summary.count * 99 + 99) / 100 - 1));
    return summary;
}

std::string hookTimesSharedName(uint32_t processId) {
    return "Local\\CorvaneHookTimes." + std::to_string(processId);
}
