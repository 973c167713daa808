// The text report of the View Keyboard Assignments window: active pairings, saved pairings
// waiting for their devices, and every keyboard and mouse. Built on the configuration,
// keyboard-input and mouse-input threads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct ReportKeyboard {
    std::string name;
    int32_t assignedToMouse = -1;  // mouse index, -1 non-assigned, -2 window-assigned
    bool solid = false;            // false: provisional
};

// What the report reads, copied from the program-wide state.
struct AssignmentReportState {
    std::vector<ReportKeyboard> keyboards;
    std::vector<std::string> mice;
    bool multiMouseEnabled = true;
    std::map<std::string, std::string> savedKeyboardAssignments;
};

// A consistent copy of the registered keyboards and mice and the saved pairings; each container
// is read under its own lock, one at a time.
AssignmentReportState snapshotAssignmentReportState();

// The report, with "\r\n" line ends.
std::string buildKeyboardAssignmentReport(const AssignmentReportState& state);

// Makes every registered keyboard non-assigned and unconfirmed, forgets the saved pairings and
// leaves no mouse with a keyboard. Window targets of keyboards stay. Configuration thread.
void forgetAllKeyboardAssignments();
