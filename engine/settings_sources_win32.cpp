// What the settings writer takes from the monitor model and the multi-mouse engine, until those
// land: the known monitors are those of the user's order, and nothing is refreshed.
// Saving thread.
#include "engine/settings_sources.h"

#include <mutex>

#include "engine/globals.h"

std::vector<std::string> currentMonitorIdsForSettings() {
    std::vector<std::string> ids;
    std::lock_guard<std::mutex> lock(monitorOrderingMutex);
    for (const auto& entry : monitorOrdering) {
        ids.push_back(entry.first);
    }
    return ids;
}

void refreshMouseMonitorAssignmentsForSettings() {}

void refreshHidMonitorAssociationsForSettings() {}
