// The monitor list and its ordering. Any thread.
#include "monitors/monitor_rects.h"

#include <algorithm>
#include <unordered_map>

#include "monitors/monitor_system.h"
#include "state/globals.h"

MonitorRects monitorRects;

// An empty list rather than a null pointer, so monitorInfos can be dereferenced before the first
// update.
MonitorRects::MonitorRects() : infos_(std::make_shared<const List>()) {}

void MonitorRects::update(MonitorSystem& system, const MonitorOrdering& ordering) {
    // Enumeration and sorting run without the lock; readers wait only for the pointer swap.
    List fresh = system.enumerateMonitors();
    sortByMonitorOrdering(fresh, ordering);
    auto next = std::make_shared<const List>(std::move(fresh));
    std::lock_guard<std::mutex> lock(mutex_);
    // After the swap next holds the old list, which is freed when next is destroyed after the
    // lock, unless a reader still holds it.
    infos_.swap(next);
}

void MonitorRects::update(MonitorSystem& system) {
    MonitorOrdering ordering;
    {
        std::lock_guard<std::mutex> lock(monitorOrderingMutex);
        // Copied so enumeration does not hold monitorOrderingMutex.
        ordering = monitorOrdering;
    }
    update(system, ordering);
}

std::shared_ptr<const MonitorRects::List> MonitorRects::monitorInfos() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return infos_;
}

void MonitorRects::sortByMonitorOrdering(List& infos, const MonitorOrdering& ordering) {
    std::unordered_map<std::string, int32_t> numbers;
    for (const auto& entry : ordering) {
        numbers.emplace(entry.first, entry.second);  // a repeated id keeps its first number
    }
    struct Key {
        int klass;
        int32_t rank;
    };
    auto keyOf = [&numbers](const MonitorInfo& info) {
        const auto found = numbers.find(info.deviceId);
        if (found == numbers.end()) {
            return Key{1, 0};
        }
        // Class 0 is a number of 1 or more, class 1 an id missing from the ordering, class 2 a
        // number of 0 or below.
        return found->second >= 1 ? Key{0, found->second} : Key{2, 0};
    };
    std::stable_sort(
        infos.begin(), infos.end(), [&keyOf](const MonitorInfo& a, const MonitorInfo& b) {
            const Key ka = keyOf(a);
            const Key kb = keyOf(b);
            // Only class 0 compares by rank, so within classes 1 and 2 enumeration order stays;
            // with ordering {A:2, B:1, C:0}, monitors C, D, A, B become B, A, D, C.
            return ka.klass < kb.klass || (ka.klass == 0 && kb.klass == 0 && ka.rank < kb.rank);
        });
}

void sortMonitorOrderingByNumber(MonitorOrdering& ordering) {
    std::stable_sort(ordering.begin(), ordering.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
}

// Ids come in screen order, so index i is screen i.
std::vector<std::string> currentMonitorIds() {
    std::vector<std::string> ids;
    for (const auto& info : *monitorRects.monitorInfos()) {
        ids.push_back(info.deviceId);
    }
    return ids;
}
