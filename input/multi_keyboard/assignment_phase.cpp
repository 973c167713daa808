// Access to assignKeyboardPhase in the keyboard side's words. Any thread.
#include "input/multi_keyboard/assignment_phase.h"

#include "state/globals.h"

// Each named phase maps to its text, and None gives "".
std::string keyboardAssignmentPhase() {
    switch (assignKeyboardPhase.load()) {
        case AssignKeyboardPhase::SelectKb:
            return PHASE_SELECT_KEYBOARD;
        case AssignKeyboardPhase::AssignKb:
            return PHASE_ASSIGN_KEYBOARD;
        case AssignKeyboardPhase::KbAssigned:
            return PHASE_KEYBOARD_ASSIGNED;
        case AssignKeyboardPhase::None:
            break;
    }
    return "";
}

// The text must match exactly, case included; any other text stores None. Example: "assign_kb"
// stores AssignKb, but "ASSIGN_KB" stores None.
void setKeyboardAssignmentPhase(const std::string& phase) {
    AssignKeyboardPhase value = AssignKeyboardPhase::None;
    if (phase == PHASE_SELECT_KEYBOARD) {
        value = AssignKeyboardPhase::SelectKb;
    } else if (phase == PHASE_ASSIGN_KEYBOARD) {
        value = AssignKeyboardPhase::AssignKb;
    } else if (phase == PHASE_KEYBOARD_ASSIGNED) {
        value = AssignKeyboardPhase::KbAssigned;
    }
    assignKeyboardPhase = value;
}
