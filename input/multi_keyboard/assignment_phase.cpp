// Access to assignKeyboardPhase. Any thread.
#include "input/multi_keyboard/assignment_phase.h"

#include <mutex>

#include "engine/globals.h"

std::string keyboardAssignmentPhase() {
    std::lock_guard<std::mutex> lock(assignKeyboardPhaseMutex);
    return assignKeyboardPhase;
}

void setKeyboardAssignmentPhase(const std::string& phase) {
    std::lock_guard<std::mutex> lock(assignKeyboardPhaseMutex);
    assignKeyboardPhase = phase;
}
