// The phase of the interactive keyboard pairing: "" (none), "select_kb", "assign_kb" or
// "kb_assigned". Read and written by the keyboard-input, mouse-input and configuration threads
// and by the overlay's result task; these two calls are the only access of the keyboard side.
#pragma once

#include <string>

inline constexpr char PHASE_SELECT_KEYBOARD[] = "select_kb";
inline constexpr char PHASE_ASSIGN_KEYBOARD[] = "assign_kb";
inline constexpr char PHASE_KEYBOARD_ASSIGNED[] = "kb_assigned";

std::string keyboardAssignmentPhase();
void setKeyboardAssignmentPhase(const std::string& phase);
