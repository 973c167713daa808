// The phase of the interactive keyboard pairing as the keyboard side names it: "" (none),
// "select_kb", "assign_kb" or "kb_assigned"; stored in the atomic assignKeyboardPhase, which the
// keyboard-input, mouse-input and configuration threads and the overlay's result task share.
#pragma once

#include <string>

inline constexpr char PHASE_SELECT_KEYBOARD[] = "select_kb";
inline constexpr char PHASE_ASSIGN_KEYBOARD[] = "assign_kb";
inline constexpr char PHASE_KEYBOARD_ASSIGNED[] = "kb_assigned";

std::string keyboardAssignmentPhase();
void setKeyboardAssignmentPhase(const std::string& phase);
