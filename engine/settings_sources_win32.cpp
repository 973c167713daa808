// What the settings writer takes from the monitor model and the multi-mouse engine. Saving
// thread, with fileMutex held: each call takes only its own container locks.
#include "engine/settings_sources.h"

#include "input/mouse_monitor_assignments.h"
#include "monitors/monitor_rects.h"

std::vector<std::string> currentMonitorIdsForSettings() {
    return currentMonitorIds();
}

void refreshMouseMonitorAssignmentsForSettings() {
    updateMouseMonitorAssignments();
}

// Touch digitizers learn their monitors as they are used; nothing to refresh before a save yet.
void refreshHidMonitorAssociationsForSettings() {}
