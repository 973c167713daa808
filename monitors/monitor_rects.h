// The monitor list: every monitor of the virtual desktop with its rectangle, display device
// name, display device id and DPI scale, sorted into the user's order. A monitor's position in
// the list is its screen index everywhere in the program.
// Rebuilt by the monitor check (main, instance-pipe or configuration thread); read by every
// thread. A rebuild builds the new list aside and swaps it in under a lock, so a reader always
// holds either the old list or the new one, never a list being rebuilt.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/geometry.h"

class MonitorSystem;

// Pairs of monitor device id and the user's number: 1 or more is a place, 0 ("#X") puts the
// monitor last and out of the screen-switch macro.
using MonitorOrdering = std::vector<std::pair<std::string, int32_t>>;

// Sorts the ordering by number; entries with the same number keep the order they have (the
// order of CONFIG.ini), so the file is written the same way every time.
void sortMonitorOrderingByNumber(MonitorOrdering& ordering);

class MonitorRects {
  public:
    struct MonitorInfo {
        RectI rect;              // virtual-screen pixels; right and bottom exclusive
        std::string deviceName;  // GDI display device name, "UnknownDisplay" when unreadable
        std::string deviceId;    // display device id, "UnknownEDID" when there is none
        float scale = 1.0f;      // effective DPI / 96
    };
    using List = std::vector<MonitorInfo>;

    // Starts empty; the first monitor check fills it.
    MonitorRects();

    // Enumerates the monitors again and sorts them by the ordering.
    void update(MonitorSystem& system, const MonitorOrdering& ordering);
    // The same with the program's monitorOrdering.
    void update(MonitorSystem& system);

    // The current list; stays valid and unchanged for its holder across later rebuilds.
    std::shared_ptr<const List> monitorInfos() const;

    // Stable sort: numbered monitors by number, then the unnamed ones, then the "#X" ones.
    static void sortByMonitorOrdering(List& infos, const MonitorOrdering& ordering);

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<const List> infos_;
};

// The program's one monitor list.
extern MonitorRects monitorRects;

// Device ids of the connected monitors in display order (the settings writer's Monitor Info).
std::vector<std::string> currentMonitorIds();
